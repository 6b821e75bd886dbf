// A remote server that takes the connection but never answers: the load gives up after the
// stated connection time-out (Connect Timeout, else the default) and shows the connection box,
// for the PostgreSQL driver and for SQL Server strings alike.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/text_cp936.h"
#include "tests/loader/loader_fixture.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// A loopback port whose connections complete (the kernel's backlog) but are never served.
class TSilentServer {
  public:
    TSilentServer() {
        FFd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (FFd < 0 || fcntl(FFd, F_SETFL, O_NONBLOCK) != 0 ||
            bind(FFd, reinterpret_cast<sockaddr*>(&a), len) != 0 || listen(FFd, 16) != 0 ||
            getsockname(FFd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
            throw std::runtime_error("no loopback listener");
        }
        FPort = ntohs(a.sin_port);
    }
    ~TSilentServer() { close(FFd); }
    int Port() const { return FPort; }

    // What one client did on a connection the server never answered.
    struct TClient {
        size_t BytesSent = 0; // it spoke first and then waited for an answer
        bool Closed = false;  // it hung up by itself
    };

    // Takes the connections from the backlog without waiting: every client the kernel
    // completed, with what it sent before it hung up.
    std::vector<TClient> Clients() const {
        std::vector<TClient> out;
        for (;;) {
            const int c = accept4(FFd, nullptr, nullptr, SOCK_NONBLOCK);
            if (c < 0) {
                break;
            }
            TClient client;
            char buf[4096];
            for (;;) {
                const ssize_t n = recv(c, buf, sizeof buf, 0);
                if (n > 0) {
                    client.BytesSent += static_cast<size_t>(n);
                    continue;
                }
                client.Closed = n == 0 || errno == ECONNRESET;
                break;
            }
            close(c);
            out.push_back(client);
        }
        return out;
    }

  private:
    int FFd = -1;
    int FPort = 0;
};

struct TSilentCase {
    const char* Text;   // PORT stands for the silent server's port
    int TimeoutSeconds; // the one stated, else the default
};

class SilentServer : public TLoaderTest, public testing::WithParamInterface<TSilentCase> {};

TEST_P(SilentServer, ConnectionGivesUpWithTheConnectionBox) {
    TSilentServer server;
    std::string text = GetParam().Text;
    text.replace(text.find("PORT"), 4, std::to_string(server.Port()));
    SetRemoteConnectionString(text);
    w->Setup().FSourceIndex = 4;
    const auto start = std::chrono::steady_clock::now();
    w->LoadPoems();
    const double waited =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The driver reached the server, spoke, and hung up by itself while the server stayed
    // silent: its time-out ended the wait (a refusal at once would not test the time-out,
    // and a driver without one would still be waiting).
    const std::vector<TSilentServer::TClient> clients = server.Clients();
    ASSERT_FALSE(clients.empty()) << "the driver never connected";
    for (const auto& client : clients) {
        EXPECT_GT(client.BytesSent, 0u) << "a connection without a word: not waiting on the server";
        EXPECT_TRUE(client.Closed) << "the driver left a connection open";
    }
    // Not before the time-out: a slow machine only makes the wait longer, never shorter.
    EXPECT_GE(waited, GetParam().TimeoutSeconds * 0.5) << "gave up before the time-out";
    EXPECT_EQ(w->Store().Count(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(AnsiToUtf8(boxes[0].Call.Text), "远程数据库连接不成功，请检查网络后再试。");
    EXPECT_EQ(AnsiToUtf8(boxes[0].Call.Caption), "连接失败");
    EXPECT_EQ(w->Screen().FProgressBar, nullptr);
    EXPECT_FALSE(w->Loading());
}

INSTANTIATE_TEST_SUITE_P(
    Strings, SilentServer,
    testing::Values(
        TSilentCase{"Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=PORT;Database=p;Uid=u;"
                    "Pwd=p;Connect Timeout=2",
                    2},
        TSilentCase{"Provider=SQLOLEDB;Data Source=127.0.0.1,PORT;Initial Catalog=p;User ID=u;"
                    "Password=p;Connect Timeout=2",
                    2},
        TSilentCase{"Driver={FreeTDS};Server=127.0.0.1;Port=PORT;TDS_Version=7.4;UID=u;PWD=p;"
                    "Connect Timeout=2",
                    2},
        // No time-out stated: the default one applies.
        TSilentCase{"Provider=SQLOLEDB;Data Source=127.0.0.1,PORT;Initial Catalog=p;User ID=u;"
                    "Password=p",
                    10}));

} // namespace
