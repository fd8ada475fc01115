#pragma once

#include <QString>

// The internet connection: can an address be opened, is there a connection at all.
namespace OvObjects::Ov_M_Internet {

// True when the address (http, https or ftp) answers: any HTTP response, or an FTP server's
// greeting. Nothing is read from it. The caller's thread waits, without running its event
// loop, until the answer or the time-out (setPingTimeout); every failure gives false.
bool Inet_Ping(const QString &sUrl);
// True when a network interface other than loopback is up with an address, or a proxy is
// configured. ConnType: "LAN", "Modem" (a point-to-point link), "Proxy", or empty.
bool Inet_IsWebConnected();
bool Inet_IsWebConnected(QString &ConnType);

// How long Inet_Ping waits for an answer, in milliseconds (10 seconds unless set).
void setPingTimeout(int milliseconds);
int pingTimeout();

} // namespace OvObjects::Ov_M_Internet
