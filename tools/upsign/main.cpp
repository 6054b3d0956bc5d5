// KVOSIGN: the maker's signing of code upgrades.
//   KVOSIGN /KEY <private key file> <public key file>  makes a new key pair
//   KVOSIGN /SIGN <private key file> <package>...      writes <package>.SIG,
//     which names the package and its version (KVOUPnnn.EXE)
// The public key file ships beside the programs as KVOUP.KEY; the private
// key file never leaves the maker.
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/services/PackageSignature.h"
#include "tools/upsign/SigningKey.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: KVOSIGN /KEY <private key file> <public key file>\n"
               "       KVOSIGN /SIGN <private key file> <package>...\n");
  return 2;
}

std::string signaturePath(const std::string& package) {
  const std::size_t slash = package.find_last_of("\\/");
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  return package.substr(0, start) + PackageSignature::signatureNameOf(package.substr(start));
}

int makeKey(const char* privatePath, const char* publicPath) {
  SigningKey key;
  if (!key.generate() || !key.writePrivateKey(privatePath) || !key.writePublicKey(publicPath)) {
    std::fprintf(stderr, "KVOSIGN: the key pair could not be made\n");
    return 1;
  }
  std::printf("KVOSIGN: %s holds the private key, readable by its owner only; keep it with the maker\n", privatePath);
  std::printf("KVOSIGN: %s ships beside the programs as %s\n", publicPath, PackageSignature::kPublicKeyFile);
  return 0;
}

int signPackages(const char* privatePath, int count, char** packages) {
  SigningKey key;
  if (!key.readPrivateKey(privatePath)) {
    std::fprintf(stderr, "KVOSIGN: %s is no private key file\n", privatePath);
    return 1;
  }
  int failed = 0;
  for (int i = 0; i < count; ++i) {
    const std::string signature = signaturePath(packages[i]);
    if (key.sign(packages[i], signature)) {
      std::printf("KVOSIGN: %s\n", signature.c_str());
    } else {
      std::fprintf(stderr, "KVOSIGN: %s could not be signed\n", packages[i]);
      failed = 1;
    }
  }
  return failed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && _stricmp(argv[1], "/KEY") == 0) return makeKey(argv[2], argv[3]);
  if (argc >= 4 && _stricmp(argv[1], "/SIGN") == 0) return signPackages(argv[2], argc - 3, argv + 3);
  return usage();
}
