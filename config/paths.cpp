// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/paths.h"

#include <filesystem>
#include <system_error>
#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Asks the system for the running program's full path and cuts it down to its folder; a failed
// lookup gives an empty path, which ExecutableDir passes on as an empty string.
std::filesystem::path ExecutablePath() {
#ifdef _WIN32
    std::wstring buffer(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    buffer.resize(n);
    return std::filesystem::path(buffer);
#else
    std::error_code ec;
    return std::filesystem::canonical("/proc/self/exe", ec);
#endif
}

} // namespace

std::string ExecutableDir() {
    const std::filesystem::path exe = ExecutablePath();
    if (exe.empty()) {
        return {};
    }
    const std::u8string dir = exe.parent_path().u8string();
    std::string out(dir.begin(), dir.end());
    // A program in "/" already yields "/", while "/opt/game" still needs its separator.
    if (out.back() != '/' && out.back() != '\\') {
        out += '/';
    }
    return out;
}
