/*
 * Builds the module's sockets and fetchers: the exported entry point hands out one function-local
 * static network, and each factory call returns a new TcpSocket or HttpClient the caller owns.
 */
#include "platform/network/HttpClient.h"
#include "platform/network/TcpSocket.h"

namespace {

class Network : public network::INetwork {
public:
    std::unique_ptr<network::ISocket> MakeSocket(network::ISocket::Events events) override {
        return std::make_unique<network::TcpSocket>(std::move(events));
    }
    std::unique_ptr<network::IHttpClient> MakeHttpClient(TickCount tickCount) override {
        return std::make_unique<network::HttpClient>(std::move(tickCount));
    }
};

} // namespace

extern "C" network::INetwork* QuorvanelNetwork() {
    static Network network;
    return &network;
}
