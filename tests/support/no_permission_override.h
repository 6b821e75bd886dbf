// Root reads and writes past every permission bit. For tests about permissions the calling
// thread gives up that power while an object of this class lives, so that a file without
// read permission means the same to root as to a user.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class TNoPermissionOverride {
  public:
    TNoPermissionOverride() {
        if (geteuid() != 0) {
            return;
        }
        FHeader.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &FHeader, FSaved) != 0) {
            return;
        }
        __user_cap_data_struct lowered[2] = {FSaved[0], FSaved[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        FActive = syscall(SYS_capset, &FHeader, lowered) == 0;
    }
    ~TNoPermissionOverride() {
        if (FActive) {
            syscall(SYS_capset, &FHeader, FSaved);
        }
    }
    TNoPermissionOverride(const TNoPermissionOverride&) = delete;
    TNoPermissionOverride& operator=(const TNoPermissionOverride&) = delete;
    bool Effective() const { return geteuid() != 0 || FActive; }

  private:
    __user_cap_header_struct FHeader{};
    __user_cap_data_struct FSaved[2]{};
    bool FActive = false;
};
