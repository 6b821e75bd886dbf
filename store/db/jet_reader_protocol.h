// What the program and its Jet reader (the separate program feihualing-jet-reader, which
// runs mdbtools) say to each other. The reader is started with the file's path as its one
// argument and talks on descriptor kJetReaderFd, a socket, in frames (child_frames.h):
//   reader: 'O' the file opened and its catalog reads, or 'X' {message} and it ends;
//   program: 'Q' {statement, UTF-8}; reader: 'C' {column names}, 'R' {values} per row (UTF-8;
//   a NULL as the empty string), then 'Z' at the end or 'X' {message}; then the next 'Q'.
// The reader ends when the program closes the socket.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

constexpr int kJetReaderFd = 3;
constexpr const char* kJetReaderName = "feihualing-jet-reader";

inline std::string JetBadFormatMessage(const std::string& path) {
    return "Unrecognized database format '" + path + "'.";
}
