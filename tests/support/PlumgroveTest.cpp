#include "tests/support/PlumgroveTest.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/Testing.h"
#include "platform/ui/MissingImages.h"
#include "tests/support/MissingImages.h"

#include <algorithm>

#include <random>
#include <vector>

namespace pgtest {

namespace {
std::vector<ResetHook>& hooks()
{
    static std::vector<ResetHook> list;
    return list;
}
void runHooks()
{
    fnd::resetFoundationForTesting();
    for (auto hook : hooks())
        hook();
}
} // namespace

void registerResetHook(ResetHook hook) { hooks().push_back(hook); }

namespace {
std::vector<std::string>& expectedMissingImages()
{
    static std::vector<std::string> names;
    return names;
}

// A test that asked for a picture the bundle lacks fails, unless it said so.
void checkMissingImages()
{
    std::string unexpected;
    for (const auto& name : ui::missingImageNames()) {
        const auto& expected = expectedMissingImages();
        if (std::find(expected.begin(), expected.end(), name) == expected.end())
            unexpected += (unexpected.empty() ? "" : ", ") + name;
    }
    EXPECT_TRUE(unexpected.empty()) << "image not found: " << unexpected;
    ui::clearMissingImageNames();
    expectedMissingImages().clear();
}
} // namespace

void expectMissingImage(std::string name) { expectedMissingImages().push_back(std::move(name)); }

void Test::SetUp()
{
    std::random_device rd;
    home_ = std::filesystem::temp_directory_path() /
            ("plumgrove-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(home_);
    fnd::Paths::setHome(home_);
    clock_ = std::make_shared<fnd::ManualClock>();
    loop().reset();
    loop().setClock(clock_);
    runHooks();
    ui::clearMissingImageNames();
    expectedMissingImages().clear();
}

void Test::TearDown()
{
    loop().runUntilIdle();
    checkMissingImages();
    loop().reset();
    runHooks();
    std::error_code ec;
    std::filesystem::remove_all(home_, ec);
}

bool Test::waitFor(const std::function<bool()>& done, double timeout)
{
    bool ok = loop().runUntil(done, timeout);
    EXPECT_TRUE(ok) << "condition not reached within " << timeout << " s";
    return ok;
}

} // namespace pgtest
