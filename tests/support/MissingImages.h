#pragma once

#include <string>

namespace pgtest {

// The running test asks for this missing bundle image on purpose. Any other
// missing image a test asks for fails it (checked as the test tears down).
void expectMissingImage(std::string name);

} // namespace pgtest
