#include <gtest/gtest.h>

#include <string>

#include "framework/services/PackageSignature.h"
#include "tests/app_upgrade/UpgradeFiles.h"
#include "tools/upsign/SigningKey.h"

namespace uf = upgradefiles;

TEST(PackageSignature, AKeyReadBackFromItsFileSignsWhatThePublicKeyVerifies) {
  const uf::Folder root("keys");
  const std::string& folder = root.path;
  {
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
    PackageSignature check(folder + "KVOUP700.EXE", folder + c.signature, folder + c.key);
    EXPECT_EQ(check.isVerified(), c.verified) << c.signature << " " << c.key;
  }
  std::string bytes = uf::read(folder + "KVOUP700.EXE");
  bytes[50000] = 'q';
  uf::write(folder + "KVOUP700.EXE", bytes);
  PackageSignature altered(folder + "KVOUP700.EXE", folder + "KVOUP700.SIG", folder + "KVOUP.KEY");
  EXPECT_EQ(altered.isVerified(), 0);
  EXPECT_FALSE(maker.readPrivateKey(folder + "KVOUP.KEY"));
}

TEST(PackageSignature, TheSignatureSitsBesideThePackageUnderItsName) {
  EXPECT_EQ(PackageSignature::signatureNameOf("KVOUP700.EXE"), "KVOUP700.SIG");
  EXPECT_EQ(PackageSignature::signatureNameOf("KVOUP700"), "KVOUP700.SIG");
}
