// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/db/db_provider.h"
#include "store/db/jet_provider.h"
#include "store/db/odbc_provider.h"
#include "store/db/provider_select.h"

std::shared_ptr<TDbProvider> OpenProvider(const std::string& connectionString,
                                          const std::string& jetReaderPath) {
    TProviderChoice choice = ChooseProvider(connectionString);
    if (choice.Kind == TProviderKind::Jet) {
        return OpenJetProvider(TConnParams::Parse(connectionString), jetReaderPath);
    }
    return OpenOdbcProvider(choice.OdbcConnectionString, choice.LoginTimeoutSeconds);
}
