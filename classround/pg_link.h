// One connection to the class server through libpq: open it from a connection string, run
// statements with parameters, and read the notifications that arrive on its socket.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

struct pg_conn;

using TPgValue = std::optional<std::string>; // UTF-8; nullopt is SQL NULL
using TPgRow = std::vector<TPgValue>;

class TPgLink {
  public:
    TPgLink() = default;
    ~TPgLink();
    TPgLink(const TPgLink&) = delete;
    TPgLink& operator=(const TPgLink&) = delete;

    // Connects with a libpq connection string (keywords or URI). TLS as the server offers it
    // (sslmode prefer) and a connect timeout of 5 s unless the string says otherwise; the
    // text travels as UTF-8. False with a reason on failure; the reason never holds the
    // password.
    bool Open(const std::string& connInfo, std::string& error);
    void Close();
    bool IsOpen() const;

    // Runs one statement with text parameters. False with a reason when the server refused
    // it or the connection is gone (then IsOpen is false).
    bool Query(const char* sql, const std::vector<TPgValue>& params, std::vector<TPgRow>& rows,
               std::string& error);
    bool Exec(const char* sql, std::string& error);

    // The socket for an event loop to watch; -1 when closed.
    int Socket() const;
    // Reads what has arrived without waiting and appends the payloads of notifications.
    // False when the connection turned out lost.
    bool ReadNotifications(std::vector<std::string>& payloads);

    // Whether the connection is encrypted.
    bool UsesTls() const;

  private:
    void ReportLost(std::string& error) const;
    pg_conn* FConn = nullptr;
};

// The first line of a libpq message, without its trailing newline.
std::string FirstLine(const char* message);
