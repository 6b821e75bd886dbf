// A remote server that takes the connection but never answers: the load gives up after the
// stated connection time-out (Connect Timeout, else the default) and shows the connection box,
// for the PostgreSQL driver and for SQL Server strings alike.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/text_cp936.h"
#include "tests/loader/loader_fixture.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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
        if (FFd < 0 || bind(FFd, reinterpret_cast<sockaddr*>(&a), len) != 0 ||
            listen(FFd, 16) != 0 || getsockname(FFd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
            throw std::runtime_error("no loopback listener");
        }
        FPort = ntohs(a.sin_port);
    }
    ~TSilentServer() { close(FFd); }
    int Port() const { return FPort; }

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
    // It did wait for the server (a refusal at once would not test the time-out), and it
    // gave up: the upper bound is loose enough for the sanitizer build.
    const int timeout = GetParam().TimeoutSeconds;
    EXPECT_GE(waited, timeout * 0.5) << "gave up before the time-out";
    EXPECT_LE(waited, timeout * 3.0 + 30.0) << "waited far beyond the time-out";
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
