#pragma once

#include <string>

#include "framework/ui/Message.h"
#include "tests/docharness/DocumentHarness.h"

namespace kvo::test {

// Answers the next framework box: types into its answer field (when it has
// one), notes its title and line in the harness's boxes and presses the
// command.
void answerBox(DocumentHarness& d, const std::string& typed, int command = Message::kCommandOk);
// A file's bytes; empty when it cannot be read.
std::string readFile(const std::string& path);

}  // namespace kvo::test
