#pragma once
// Operator passwords: salted Argon2id hashes (libsodium crypto_pwhash_str).
// Only the hash string is stored; neither the password nor the hash ever
// leaves the server or reaches a log.
#include <QString>

#include "appserver/ServerCore.h"

namespace tovrin::server::auth {

// The hash string of a password; raises Error when hashing fails (out of
// memory).
QString HashPassword(const QString& password, const ServerSettings& settings);
// True when the password matches the stored hash string (false for an empty
// or malformed hash).
bool VerifyPassword(const QString& hash, const QString& password);

}  // namespace tovrin::server::auth
