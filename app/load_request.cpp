// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/load_request.h"

#include "config/environment.h"
#include "config/settings.h"

TLoadRequest GameLoadRequest(int source, const TEnvironment& environment,
                             const TSettings& settings) {
    TLoadRequest request;
    request.Source = source;
    request.ProgramDir = environment.ProgramDir;
    request.JetReaderPath = environment.JetReaderPath;
    request.DatabasePassword = settings.DatabasePassword;
    request.RemoteConnectionString = settings.RemoteConnectionString;
    return request;
}

std::exception_ptr TakeLoaded(TPoemStore& store, TLoadResult& result) {
    std::exception_ptr failure = result.Failure;
    try {
        AssignLoaded(store, result);
    } catch (...) {
        if (!failure) {
            failure = std::current_exception();
        }
    }
    return failure;
}
