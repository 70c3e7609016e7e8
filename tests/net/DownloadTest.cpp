#include "tests/net/NetTestSupport.h"

#include "platform/net/Download.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace {

using nettest::SandboxTest;

class DownloadTest : public SandboxTest {};

// One connection on a loopback port, answered with `reply` as it stands and
// closed: the shapes of reply the sandbox does not send.
class OneReplyServer {
public:
    explicit OneReplyServer(std::string reply)
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener_, 1) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this, reply = std::move(reply)] {
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0)
                return;
            std::string request;
            char buffer[1024];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            for (std::size_t sent = 0; sent < reply.size();) {
                const ssize_t n = ::write(fd, reply.data() + sent, reply.size() - sent);
                if (n <= 0)
                    break;
                sent += static_cast<std::size_t>(n);
            }
            ::close(fd);
        });
    }
    ~OneReplyServer()
    {
        ::shutdown(listener_, SHUT_RDWR);
        if (thread_.joinable())
            thread_.join();
        ::close(listener_);
    }
    OneReplyServer(const OneReplyServer&) = delete;
    OneReplyServer& operator=(const OneReplyServer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/photo.jpg"; }

private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// A reply is whole only when it came as long as it said: a connection that
// closes short of its length, or before the chunk that ends its body, fails
// the download after its pieces arrived, so nobody takes them for the file.
TEST_F(DownloadTest, AReplyEndedShortOfItsBodyFails)
{
    const std::string piece(1000, 'x');
    const std::string chunk = "3e8\r\n" + piece + "\r\n";
    const struct {
        const char* name;
        std::string reply;
        bool whole;
    } cases[] = {
        {"a length reached", "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n" + piece, true},
        {"chunks and their end", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + chunk + chunk + "0\r\n\r\n",
         true},
        {"a length not reached", "HTTP/1.1 200 OK\r\nContent-Length: 4000\r\n\r\n" + piece, false},
        {"chunks without their end", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + chunk + chunk, false},
        {"a chunk cut", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + chunk + "3e8\r\nxxx", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OneReplyServer server(c.reply);
        std::size_t received = 0;
        bool done = false;
        int status = 0;
        std::optional<fnd::Error> error;
        net::startDownload(net::Request{.url = server.url()},
                           {.received =
                                [&](int, const net::HeaderList&, std::string_view bytes) {
                                    received += bytes.size();
                                    return true;
                                },
                            .done =
                                [&](int s, const net::HeaderList&, std::optional<fnd::Error> e) {
                                    status = s;
                                    error = std::move(e);
                                    done = true;
                                }});
        ASSERT_TRUE(waitFor([&] { return done; }));
        EXPECT_EQ(status, 200);
        EXPECT_GE(received, piece.size());
        if (c.whole) {
            EXPECT_FALSE(error) << error->message;
            continue;
        }
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain, net::kURLErrorDomain);
        EXPECT_EQ(error->code, net::kErrorConnectionLost);
    }
}

} // namespace
