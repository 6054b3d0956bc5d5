#pragma once

#include <cstddef>

#include "framework/core/String.h"

// Stored passwords (the supervisor's, the doctors' log-on passwords): a
// salted PBKDF2-HMAC-SHA256 hash from the system's cryptography functions,
// kept as "$p2$" + iterations + "$" + salt + "$" + hash (hexadecimal), so
// the password itself is never stored. A stored value without the prefix is
// the old form, the password as the table gave it: it is still accepted,
// and the caller rewrites it as a hash.
// A password is hashed in upper case, the form the program's password
// boxes give it, so a password typed in any letter case is the same one.
class PasswordHash {
 public:
  // The stored form of a password; empty when the system could not make it.
  static String make(const String& password);
  static int isHashed(const String& stored);
  // 1 when password is the one stored; isOldForm tells that the stored value
  // is not in the current form (not a hash, or the hash of the password in
  // its typed letter case) and should be rewritten. An empty stored value
  // matches nothing here: callers treat "no password" themselves.
  static int check(const String& password, const String& stored, int& isOldForm);
  // The stored value from a value read through a scrambled link: a hash
  // that was written unscrambled reads back shifted; it is shifted back
  // and wasUnscrambled tells the caller to write it again scrambled.
  static String fromScrambledLink(const String& read, int& wasUnscrambled);
  // Compares every byte whatever the first difference, so the time taken
  // tells nothing of where two texts differ.
  static int isEqual(const unsigned char* a, std::size_t aLength, const unsigned char* b, std::size_t bLength);

  static constexpr unsigned long kIterations = 60000;
  // A stored value asking for more is refused: it would hold the program
  // for minutes at each question.
  static constexpr unsigned long kMostIterations = 1000000;
  static constexpr unsigned kSaltBytes = 16;
  static constexpr unsigned kHashBytes = 32;
};
