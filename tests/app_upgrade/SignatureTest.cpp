/*
 * Exercises signing and verification with real files in temporary folders. A SigningKey writes its
 * key files and signs a package; a PackageSignature, built from the paths of package, signature
 * and public key, then gives the verdict. The refused cases start from a set that verifies and
 * swap, remove or alter a part of it. Other tests check that a verified package is held against
 * writing while it is copied, and that the private key file has an access list of its own.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <aclapi.h>

#include <string>

#include "framework/services/PackageSignature.h"
#include "tests/app_upgrade/UpgradeFiles.h"
#include "tools/upsign/SigningKey.h"

namespace uf = upgradefiles;

TEST(PackageSignature, AKeyReadBackFromItsFileSignsWhatThePublicKeyVerifies) {
  const uf::Folder root("keys");
  const std::string& folder = root.path;
  {
    // This object ends with the block, so the signing further down rests only on what was read
    // back from MAKER.KEY.
    SigningKey made;
    ASSERT_TRUE(made.generate());
    ASSERT_TRUE(made.writePrivateKey(folder + "MAKER.KEY"));
    ASSERT_TRUE(made.writePublicKey(folder + "KVOUP.KEY"));
  }
  SigningKey other;
  ASSERT_TRUE(other.generate());
  ASSERT_TRUE(other.writePublicKey(folder + "OTHER.KEY"));
  SigningKey maker;
  ASSERT_TRUE(maker.readPrivateKey(folder + "MAKER.KEY"));
  uf::write(folder + "KVOUP700.EXE", std::string(100000, 'p'));
  ASSERT_TRUE(maker.sign(folder + "KVOUP700.EXE", folder + "KVOUP700.SIG"));

  // The first row is the good set and each later one departs from it: another pair's public key, a
  // missing signature, a missing key, the package in place of the signature, the signature in
  // place of the key.
  const struct {
    const char* signature;
    const char* key;
    int verified;
  } cases[] = {
      {"KVOUP700.SIG", "KVOUP.KEY", 1},
      {"KVOUP700.SIG", "OTHER.KEY", 0},
      {"MISSING.SIG", "KVOUP.KEY", 0},
      {"KVOUP700.SIG", "MISSING.KEY", 0},
      {"KVOUP700.EXE", "KVOUP.KEY", 0},
      {"KVOUP700.SIG", "KVOUP700.SIG", 0},
  };
  for (const auto& c : cases) {
    // Each check ends with its turn of the loop. A check that has verified holds its package
    // against writing, so one kept alive would block the rewrite of KVOUP700.EXE below.
    PackageSignature check(folder + "KVOUP700.EXE", folder + c.signature, folder + c.key);
    EXPECT_EQ(check.isVerified(), c.verified) << c.signature << " " << c.key;
  }
  std::string bytes = uf::read(folder + "KVOUP700.EXE");
  // One byte in the middle changes and the size stays 100000, so only the content can give the
  // change away.
  bytes[50000] = 'q';
  uf::write(folder + "KVOUP700.EXE", bytes);
  PackageSignature altered(folder + "KVOUP700.EXE", folder + "KVOUP700.SIG", folder + "KVOUP.KEY");
  EXPECT_EQ(altered.isVerified(), 0);
  // A public key file must not pass for a private one.
  EXPECT_FALSE(maker.readPrivateKey(folder + "KVOUP.KEY"));
}

TEST(PackageSignature, TheSignatureSitsBesideThePackageUnderItsName) {
  // An extension is replaced by .SIG; a name without one has it added.
  EXPECT_EQ(PackageSignature::signatureNameOf("KVOUP700.EXE"), "KVOUP700.SIG");
  EXPECT_EQ(PackageSignature::signatureNameOf("KVOUP700"), "KVOUP700.SIG");
}

// The signature names the package and its version: the same bytes under
// another name, a header changed by hand or a signature of the bytes alone
// do not verify.
TEST(PackageSignature, TheSignatureCoversTheNameAndVersionWithTheBytes) {
  const uf::Folder root("named");
  const std::string& folder = root.path;
  SigningKey key;
  ASSERT_TRUE(key.generate());
  ASSERT_TRUE(key.writePublicKey(folder + "KVOUP.KEY"));
  const std::string bytes(5000, 'p');
  uf::write(folder + "KVOUP700.EXE", bytes);
  ASSERT_TRUE(key.sign(folder + "KVOUP700.EXE", folder + "KVOUP700.SIG"));
  const std::string signature = uf::read(folder + "KVOUP700.SIG");
  // The header is 12 characters of name, a space, 3 digits and CR LF: 12 + 1 + 3 + 2 = 18. The raw
  // signature bytes follow it directly.
  ASSERT_EQ(signature.substr(0, 18), "KVOUP700.EXE 700\r\n");
  ASSERT_EQ(signature.size(), 18 + PackageSignature::kSignatureBytes);

  PackageSignature signedOne(folder + "KVOUP700.EXE", folder + "KVOUP700.SIG", folder + "KVOUP.KEY");
  EXPECT_EQ(signedOne.isVerified(), 1);
  EXPECT_EQ(signedOne.version(), 700);

  uf::write(folder + "KVOUP999.EXE", bytes);
  uf::write(folder + "KVOUP999.SIG", signature);
  // KVOUP999.SIG still has the header of KVOUP700.EXE. Here the header fits the new package, but
  // the signature behind it was made for the old name and version. BARE.SIG loses the 18 header
  // bytes and keeps the rest.
  uf::write(folder + "EDITED.SIG", "KVOUP999.EXE 999\r\n" + signature.substr(18));
  uf::write(folder + "BARE.SIG", signature.substr(18));
  const struct {
    const char* package;
    const char* signature;
  } refused[] = {
      {"KVOUP999.EXE", "KVOUP999.SIG"},
      {"KVOUP999.EXE", "EDITED.SIG"},
      {"KVOUP700.EXE", "BARE.SIG"},
  };
  for (const auto& c : refused) {
    PackageSignature check(folder + c.package, folder + c.signature, folder + "KVOUP.KEY");
    EXPECT_EQ(check.isVerified(), 0) << c.package << " " << c.signature;
  }

  uf::write(folder + "SETUP.EXE", bytes);
  EXPECT_FALSE(key.sign(folder + "SETUP.EXE", folder + "SETUP.SIG")) << "a name without a version";
  EXPECT_EQ(PackageSignature::versionOf("KVORS699.EXE"), 699);
  // Letter case does not matter and leading zeros drop out, so 007 gives 7. A letter among the
  // three digits gives -1.
  EXPECT_EQ(PackageSignature::versionOf("kvoup007.exe"), 7);
  EXPECT_EQ(PackageSignature::versionOf("KVOUPX99.EXE"), -1);
}

TEST(PackageSignature, TheCopyHoldsTheCheckedBytes) {
  const uf::Folder root("copied");
  const std::string& folder = root.path;
  SigningKey key;
  ASSERT_TRUE(key.generate());
  ASSERT_TRUE(key.writePublicKey(folder + "KVOUP.KEY"));
  std::string bytes(200000, 'p');
  // The odd byte deep in the file lets the last comparison notice misplaced blocks as well as a
  // copy cut short.
  bytes[123456] = 'q';
  uf::write(folder + "KVOUP700.EXE", bytes);
  ASSERT_TRUE(key.sign(folder + "KVOUP700.EXE", folder + "KVOUP700.SIG"));
  PackageSignature check(folder + "KVOUP700.EXE", folder + "KVOUP700.SIG", folder + "KVOUP.KEY");
  ASSERT_EQ(check.isVerified(), 1);
  // This open shares both reading and writing, so the refusal comes from the handle the check
  // still has on the package.
  HANDLE writer = CreateFileA((folder + "KVOUP700.EXE").c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_EQ(writer, INVALID_HANDLE_VALUE) << "the held file cannot be written";
  if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
  // The test does not make OWN beforehand, so copyInto has to.
  const std::string copy = check.copyInto(folder + "OWN\\");
  EXPECT_EQ(copy, folder + "OWN\\KVOUP700.EXE");
  EXPECT_EQ(uf::read(copy), bytes);
}

// The maker's private key file is written for its owner alone.
TEST(PackageSignature, ThePrivateKeyFileIsTheOwnersAlone) {
  const uf::Folder root("private");
  SigningKey key;
  ASSERT_TRUE(key.generate());
  const std::string path = root.path + "MAKER.KEY";
  // Windows ignores security attributes given to CreateFile when the file already exists, so
  // starting from an earlier file shows that its old access list does not survive.
  uf::write(path, "an earlier file");
  ASSERT_TRUE(key.writePrivateKey(path));
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  PACL acl = nullptr;
  ASSERT_EQ(GetNamedSecurityInfoA(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &acl,
                                  nullptr, &descriptor),
            static_cast<DWORD>(ERROR_SUCCESS));
  // A null list would grant everyone full access.
  ASSERT_NE(acl, nullptr) << "a list of its own, not the folder's";
  EXPECT_EQ(acl->AceCount, 1);
  ACCESS_ALLOWED_ACE* ace = nullptr;
  ASSERT_TRUE(GetAce(acl, 0, reinterpret_cast<void**>(&ace)));
  EXPECT_EQ(ace->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
  // The list and its entry point into the descriptor, so it is freed only after the last look at
  // them.
  LocalFree(descriptor);
  SigningKey back;
  EXPECT_TRUE(back.readPrivateKey(path));
}
