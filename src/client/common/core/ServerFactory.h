#pragma once
// The servers the login window can reach: "(内置)", the embedded stand-in on
// <program folder>/data, and "host:port", a remote tovrin-appserver.
#include <QString>
#include <memory>

#include "appserver/AppServer.h"

namespace tovrin {

// Makes the server for an address; raises with the reason when a remote
// server cannot be reached or the address is malformed.
std::shared_ptr<server::IAppServer> DefaultServerFactory(const QString& address);
// Installs DefaultServerFactory for the login (main calls it once).
void InstallDefaultServerFactory();

}  // namespace tovrin
