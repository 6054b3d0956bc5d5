/*
 * Derives a claim file's stem from month and doctor, finds the highest extension already used for
 * that stem, and picks the next free number from it. The result of claimFileStem goes to
 * highestSequence, whose answer seeds nextClaimFileName. Names are compared and produced in upper
 * case, so differences of case do not hide a used number.
 */
#include "app/ministry/formats/ClaimFileName.h"

#include <cstdio>

namespace kvo::ministry {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upperText(std::string text) {
  for (char& c : text) c = upper(c);
  return text;
}

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The value of the leading digits of up to three characters.
int leadingValue(const std::string& text) {
  int value = 0;
  for (std::size_t i = 0; i < text.size() && i < 3 && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// A site number as the framework reads a number text: leading digits.
int siteValue(const std::string& site) {
  int value = 0;
  std::size_t i = site.find_first_not_of(' ');
  for (; i != std::string::npos && i < site.size() && site[i] >= '0' && site[i] <= '9'; ++i) {
    value = value * 10 + (site[i] - '0');
    // Stops long before int overflows, also after the later multiplication by 100; a site this
    // large finds no four-digit number anyway.
    if (value > 100000) break;
  }
  return value;
}

}  // namespace

char monthLetter(int month) { return month >= 1 && month <= 12 ? static_cast<char>('A' + month - 1) : 'A'; }

std::string doctorFolderName(const std::string& group, const std::string& provider) {
  return trimmed(group) == "0000" ? trimmed(provider) : trimmed(group);
}

std::string claimFileStem(int month, const std::string& group, const std::string& provider) {
  return upperText(std::string("H") + monthLetter(month) + doctorFolderName(group, provider));
}

int highestSequence(const std::vector<std::string>& names, const std::string& stem) {
  // The dot belongs to the prefix, so that stem "HA12" does not pick up the files of "HA123".
  const std::string wanted = upperText(stem) + ".";
  int highest = 0;
  for (const std::string& name : names) {
    const std::string upperName = upperText(name);
    if (upperName.compare(0, wanted.size(), wanted) != 0) continue;
    const int value = leadingValue(upperName.substr(wanted.size()));
    if (value > highest) highest = value;
  }
  return highest;
}

bool nextClaimFileName(const std::string& stem, const std::string& siteNo, int highest,
                       const std::function<bool(const std::string&)>& isUsed, ClaimFileName& out) {
  // Decided by the text, not by its value: site "0" is a site and stays within 1001 to 1100, while
  // a blank one lets the numbers run up to 1999.
  const bool hasSite = !trimmed(siteNo).empty();
  const int site = siteValue(siteNo);
  for (int step = 0; step < 1000; ++step) {
    int number = 0;
    if (hasSite) {
      if (step >= 100) break;
      // Site 12 with highest 206 gives 1200 + 1001 + 6 = 2207, so extension "207". The remainder
      // wraps within the site's hundred: after 300 comes 2201 again, and isUsed has to rule out
      // the names already taken.
      number = site * 100 + 1001 + (highest + step) % 100;
    } else {
      number = 1001 + highest + step;
    }
    // Four digits in the header, and an extension of three that is not
    // ".000" (which would follow 999 without a site).
    if (number > 9999 || number % 1000 == 0) {
      // With a site a later step can wrap round to a lower, valid number; without one the numbers
      // only grow, so the search ends.
      if (hasSite) continue;
      break;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%04d", number);
    // Skips the thousands digit: "2207" is the header's sequence and "207" the extension.
    ClaimFileName candidate{upperText(stem) + "." + std::string(text + 1, 3), text};
    if (isUsed && isUsed(candidate.name)) continue;
    out = candidate;
    return true;
  }
  return false;
}

// "HA1234.207" becomes "~MRI207.TMP". The stem is not carried over, so names with the same
// extension share one temporary name.
std::string temporaryCopyName(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  return "~MRI" + upperText(extension) + ".TMP";
}

}  // namespace kvo::ministry
