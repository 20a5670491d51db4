#pragma once
// Operator passwords: salted Argon2id hashes (libsodium crypto_pwhash_str).
// Only the hash string is stored; neither the password nor the hash ever
// leaves the server or reaches a log.
#include <QDate>
#include <QString>

#include "appserver/ServerCore.h"

namespace tovrin::server::auth {

// The shortest new password an operator may set (characters).
constexpr int kMinPasswordLength = 6;

// The hash string of a password; raises Error when hashing fails (out of
// memory).
QString HashPassword(const QString& password, const ServerSettings& settings);
// True when the password matches the stored hash string (false for an empty
// or malformed hash).
bool VerifyPassword(const QString& hash, const QString& password);

// Compares two secrets in constant time (for equal lengths).
bool SameSecret(const QString& a, const QString& b);

// True when the request may create or delete account sets: the server asks
// for no password, or the "ServerPassword" given matches its own; else
// false with the refusal in *error.
bool ServerPasswordOk(const ServerSettings& settings, const QString& given, QString* error);

// The number of days a new password stays valid (setting "密码有效期天数"
// of sysData; 0 when missing or not a number: passwords do not expire).
int PasswordValidDays(sqlite3* db);
// True when the stored expiry date (text "yyyy-mm-dd") lies before today.
// An empty or unreadable date means no expiry.
bool PasswordExpired(const QString& expiry, const QDate& today);

}  // namespace tovrin::server::auth
