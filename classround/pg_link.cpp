// SPDX-License-Identifier: GPL-3.0-or-later
#include "classround/pg_link.h"

#include <libpq-fe.h>

#include <array>
#include <cstring>
#include <memory>

namespace {

// Keeps one libpq connection behind a single pointer that is null while closed. Open drops any
// earlier connection, checks the string and connects; Query sends one statement, waits for the
// answer and copies it into rows, so no libpq result outlives the call. Notifications are drained
// apart from that, by ReadNotifications, once an event loop sees Socket readable. When Open or
// Query returns false, error holds a one-line reason.
struct TResultFree {
    void operator()(PGresult* r) const { PQclear(r); }
};
using TResult = std::unique_ptr<PGresult, TResultFree>;

} // namespace

std::string FirstLine(const char* message) {
    std::string text = message == nullptr ? std::string() : std::string(message);
    const size_t end = text.find('\n');
    if (end != std::string::npos) {
        text.resize(end);
    }
    return text;
}

TPgLink::~TPgLink() {
    Close();
}

bool TPgLink::Open(const std::string& connInfo, std::string& error) {
    Close();
    // Earlier keywords are defaults the expanded string may override; the later ones are
    // what the client needs whatever the string says.
    const std::array<const char*, 6> keys{"connect_timeout", "sslmode",          "dbname",
                                          "client_encoding", "application_name", nullptr};
    const std::array<const char*, 6> values{"5",    "prefer",     connInfo.c_str(),
                                            "UTF8", "feihualing", nullptr};
    char* parseError = nullptr;
    // Parsed only as a check and freed at once: PQconnectdbParams would take a string with no '='
    // and no URI prefix for a plain database name.
    PQconninfoOption* parsed = PQconninfoParse(connInfo.c_str(), &parseError);
    if (parsed == nullptr) {
        // The parser's message may quote a piece of the string, which could be the password.
        PQfreemem(parseError);
        error = "the connection string cannot be read";
        return false;
    }
    PQconninfoFree(parsed);
    FConn = PQconnectdbParams(keys.data(), values.data(), 1);
    // A failed attempt usually still returns a connection object, which holds the message, so the
    // text is copied before Close frees it.
    if (FConn == nullptr || PQstatus(FConn) != CONNECTION_OK) {
        error = FConn != nullptr ? FirstLine(PQerrorMessage(FConn)) : std::string("out of memory");
        Close();
        return false;
    }
    // The server's notices (a table not there to drop, …) are for a console, not the game.
    PQsetNoticeProcessor(
        FConn, [](void*, const char*) {}, nullptr);
    return true;
}

void TPgLink::Close() {
    if (FConn != nullptr) {
        PQfinish(FConn);
        FConn = nullptr;
    }
}

// Tells the state libpq last noticed; nothing is sent, so a vanished server shows only after a
// call has failed.
bool TPgLink::IsOpen() const {
    return FConn != nullptr && PQstatus(FConn) == CONNECTION_OK;
}

void TPgLink::ReportLost(std::string& error) const {
    error = FConn != nullptr ? FirstLine(PQerrorMessage(FConn)) : std::string("not connected");
    if (error.empty()) {
        error = "connection lost";
    }
}

bool TPgLink::Query(const char* sql, const std::vector<TPgValue>& params, std::vector<TPgRow>& rows,
                    std::string& error) {
    rows.clear();
    if (!IsOpen()) {
        ReportLost(error);
        return false;
    }
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const TPgValue& p : params) {
        // The pointers borrow from params, which outlives the blocking call below; a null pointer
        // is sent as SQL NULL.
        values.push_back(p ? p->c_str() : nullptr);
    }
    TResult result(PQexecParams(FConn, sql, static_cast<int>(values.size()), nullptr, values.data(),
                                nullptr, nullptr, 0));
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        // The connection's message is the fallback; the result's own, unless empty, replaces it.
        ReportLost(error);
        if (result) {
            const std::string own = FirstLine(PQresultErrorMessage(result.get()));
            if (!own.empty()) {
                error = own;
            }
        }
        return false;
    }
    const int n = PQntuples(result.get());
    const int columns = PQnfields(result.get());
    rows.reserve(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) {
        TPgRow row;
        row.reserve(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            // PQgetvalue gives an empty string for NULL too, so only this test keeps the two
            // apart.
            if (PQgetisnull(result.get(), r, c)) {
                row.emplace_back(std::nullopt);
            } else {
                row.emplace_back(std::string(PQgetvalue(result.get(), r, c),
                                             static_cast<size_t>(PQgetlength(result.get(), r, c))));
            }
        }
        rows.push_back(std::move(row));
    }
    return true;
}

bool TPgLink::Exec(const char* sql, std::string& error) {
    std::vector<TPgRow> rows;
    return Query(sql, {}, rows, error);
}

int TPgLink::Socket() const {
    return FConn != nullptr ? PQsocket(FConn) : -1;
}

bool TPgLink::ReadNotifications(std::vector<std::string>& payloads) {
    if (FConn == nullptr) {
        return false;
    }
    if (PQconsumeInput(FConn) == 0) {
        return false;
    }
    // Notifications that came in while a Query waited are queued in libpq and come out here too,
    // though the socket may not turn readable again for them.
    while (PGnotify* n = PQnotifies(FConn)) {
        payloads.emplace_back(n->extra != nullptr ? n->extra : "");
        PQfreemem(n);
    }
    // Checked after the drain, so payloads may have grown even when this returns false.
    return PQstatus(FConn) == CONNECTION_OK;
}

bool TPgLink::UsesTls() const {
    return FConn != nullptr && PQsslInUse(FConn) != 0;
}
