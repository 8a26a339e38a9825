// Thin IPv4 socket helpers for the hub connection and the peer datagrams.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace host::online {

// "host:port" (port required) or "host" with the default port.
bool ParseHostPort(const std::string& text, uint16_t defaultPort, std::string* host, uint16_t* port);
// A non-blocking listening TCP socket; the bound port is written back. -1 on failure.
int ListenTcp(const std::string& host, uint16_t port, uint16_t* boundPort);
// A blocking TCP connection made within the time limit. -1 on failure.
int ConnectTcp(const std::string& host, uint16_t port, int timeoutMs);
// A non-blocking UDP socket bound to the host (port 0 picks one). -1 on failure.
int OpenUdp(const std::string& host, uint16_t* boundPort);
// Sends every byte, waiting while the socket is full; false when the peer is gone.
bool SendAll(int fd, const uint8_t* data, size_t size);
// The IPv4 address (network order) of the peer of a connected socket.
uint32_t PeerIpv4(int fd);
void CloseSocket(int fd);

}  // namespace host::online
