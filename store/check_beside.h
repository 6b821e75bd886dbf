// A check run on a thread of its own while the caller goes on with another: the checks of a
// mapped store image read over a hundred megabytes, and two cores read them faster than one.
// The thread is always joined before the check's owner goes.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <functional>
#include <system_error>
#include <thread>
#include <utility>

class TCheckBeside {
  public:
    // A small check (worth false) waits for Wait instead: a thread would cost more than it saves.
    TCheckBeside(std::function<bool()> check, bool worth) : FCheck(std::move(check)) {
        if (!worth) {
            return;
        }
        try {
            FThread = std::thread([this] {
                try {
                    FAgrees = FCheck();
                } catch (...) {
                    FFailure = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            // No thread to be had: Wait runs the check.
        }
    }
    ~TCheckBeside() {
        if (FThread.joinable()) {
            FThread.join();
        }
    }
    TCheckBeside(const TCheckBeside&) = delete;
    TCheckBeside& operator=(const TCheckBeside&) = delete;

    // The check's verdict, once it is over; what it threw is thrown here.
    bool Wait() {
        if (!FThread.joinable()) {
            return FCheck();
        }
        FThread.join();
        if (FFailure) {
            std::rethrow_exception(FFailure);
        }
        return FAgrees;
    }

  private:
    std::function<bool()> FCheck;
    bool FAgrees = false;
    std::exception_ptr FFailure;
    std::thread FThread;
};
