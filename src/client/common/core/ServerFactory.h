#pragma once
// The servers the login window can reach: "(内置)", the embedded stand-in on
// <program folder>/data, and "host:port", a remote tovrin-appserver.
#include <QString>
#include <memory>

#include "link/AppServer.h"

namespace tovrin {

// Makes the server for an address; raises with the reason when a remote
// server cannot be reached or the address is malformed.
std::shared_ptr<link::IAppServer> DefaultServerFactory(const QString& address);
// Installs DefaultServerFactory for the login (main calls it once).
void InstallDefaultServerFactory();

// A remote server's public key is pinned at the first connect (section
// "ServerKeys" of the client's configuration, host:port = the key in hex); a
// later connect to a server showing another key is refused. The login window
// shows the note of the last connect to an address (the fingerprint, and
// whether it was just pinned); empty for the embedded server.
QString ServerKeyNote(const QString& address);
// Forgets the pinned key (the server was removed from the list).
void ForgetServerKey(const QString& address);

}  // namespace tovrin
