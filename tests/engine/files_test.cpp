/*
 * Runs the file helpers of eng::files against real folders and the real environment. Fixture tests
 * put files into a temporary folder, mostly through write(), call one helper and then judge the
 * outcome by reading back or by listing what lies in the folder. The write observer and the
 * environment variables outlive a single call, so the tests that change them also put them back
 * before they end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Files.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

// gtest builds a new fixture object for each test, so folder_ is never shared between two tests
// and leftovers of one cannot show up in another's listing.
class FilesTest : public testing::Test {
protected:
    // Lists folders and dot files too, so a forgotten temporary shows. The iteration order is
    // unspecified: a caller expecting more than one name has to sort first.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_.path()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    testing_support::TempFolder folder_;
};

// Hands over pointer and length, so zero bytes inside the content are written like any others.
bool write(const fs::path& path, const std::string& content) {
    return files::writeFileAtomically(path.string(), content.data(), content.size());
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // Only the pointer to the name is kept, so the name must outlive this object; a literal does.
    // A null value removes the variable for the scope. The old value is copied because a later
    // setenv may invalidate what getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    // Empty optional means the variable was not set, which the destructor must tell apart from set
    // to an empty string.
    std::optional<std::string> old_;
};

}  // namespace

TEST_F(FilesTest, AtomicWriteReplacesContentAndLeavesOnlyTheTarget) {
    const fs::path target = folder_.path() / "save.bin";
    // The length is spelled out because the constructor without it would stop at the zero byte and
    // keep just "a".
    const std::string binary("a\0b\nc", 5);
    // The first content is longer than the five bytes that follow, so a write that did not replace
    // the whole file would leave a visible tail.
    ASSERT_TRUE(write(target, "old content that is longer"));
    ASSERT_TRUE(write(target, binary));

    EXPECT_EQ(files::readFile(target.string()), binary);
    EXPECT_EQ(entries(), std::vector<std::string>{"save.bin"});
}

// Writes of the same file land in the order given, and finishing waits
// for all of them, also for those still queued behind a slow one.
TEST_F(FilesTest, BackgroundWritesRunInOrderAndAreAllDoneWhenFinished) {
    const fs::path target = folder_.path() / "picture.bin";
    std::vector<int> order;
    for (int i = 0; i < 20; ++i) {
        // The counter is copied since the loop goes on changing it. The vector and the path are
        // captured by reference, so finishBackgroundWrites() has to come before they are read or
        // go out of scope. Nothing locks the vector: the test relies on the tasks running one
        // after another.
        files::writeInBackground([&order, &target, i] {
            order.push_back(i);
            write(target, "version " + std::to_string(i));
        });
    }
    files::finishBackgroundWrites();

    std::vector<int> expected(20);
    for (int i = 0; i < 20; ++i) expected[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(order, expected);
    EXPECT_EQ(files::readFile(target.string()), "version 19");
}

TEST_F(FilesTest, AtomicWriteFailsCleanly) {
    // Missing folder: nothing to write into, and nothing gets created.
    EXPECT_FALSE(write(folder_.path() / "missing" / "save.bin", "x"));
    EXPECT_FALSE(fs::exists(folder_.path() / "missing"));

    // The target is a folder: the temporary is written but cannot be renamed
    // over it, so it must be removed again.
    fs::create_directory(folder_.path() / "taken");
    EXPECT_FALSE(write(folder_.path() / "taken", "x"));
    EXPECT_EQ(entries(), std::vector<std::string>{"taken"});
}

// The observer hears each replaced file once, after its content is in place,
// and nothing of a write that failed.
TEST_F(FilesTest, WriteObserverHearsEachFileOnceItIsInPlace) {
    std::vector<std::string> heard;
    std::vector<std::optional<std::string>> contentWhenHeard;
    // Reading the file inside the callback records what a listener would find at that moment. The
    // lambda refers to local variables, so it must be taken out again before the test returns.
    files::setWriteObserver([&](const std::string& path) {
        heard.push_back(path);
        contentWhenHeard.push_back(files::readFile(path));
    });
    const fs::path target = folder_.path() / "settings.ini";
    EXPECT_TRUE(write(target, "music=0"));
    EXPECT_FALSE(write(folder_.path() / "missing" / "save.bin", "x"));
    files::setWriteObserver(nullptr);
    // Written with no observer set: a second entry in the list would mean the old one is still
    // called.
    EXPECT_TRUE(write(target, "after"));

    EXPECT_EQ(heard, std::vector<std::string>{target.string()});
    EXPECT_EQ(contentWhenHeard, std::vector<std::optional<std::string>>{"music=0"});
}

TEST_F(FilesTest, RemovesOnlyTheTemporariesOfTheGivenFile) {
    // For save.bin, the temporary ending in the six characters a1B2c3 goes, while the seven of
    // longer1 do not match and that file stays, as does the temporary of other.bin.
    for (const char* name :
         {"save.bin", ".save.bin.tmp.a1B2c3", ".save.bin.tmp.longer1", ".other.bin.tmp.a1B2c3"})
        ASSERT_TRUE(write(folder_.path() / name, "x"));
    files::removeLeftoverTemporaries(folder_.file("save.bin"));
    std::vector<std::string> left = entries();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".other.bin.tmp.a1B2c3", ".save.bin.tmp.longer1",
                                              "save.bin"}));
}

TEST_F(FilesTest, FindInFoldersTakesTheFirstFolderHoldingTheName) {
    const fs::path first = folder_.path() / "first";
    const fs::path second = folder_.path() / "second";
    fs::create_directories(first / "sub");
    fs::create_directory(second);
    ASSERT_TRUE(write(first / "both.mp3", "1") && write(second / "both.mp3", "2") &&
                write(second / "only.mp3", "3"));
    const std::vector<std::string> folders = {first.string(), second.string()};
    struct Case {
        std::string name;
        fs::path expected;
    };
    // A name found in both folders comes from the first. A full path is taken as it stands, so the
    // second folder's both.mp3 is found although the first folder has one as well. No match gives
    // an empty string.
    const Case cases[] = {
        {"both.mp3", first / "both.mp3"},
        {"only.mp3", second / "only.mp3"},
        {(second / "both.mp3").string(), second / "both.mp3"},
        {"sub", ""},  // folders are not files
        {"missing.mp3", ""},
        {folder_.file("missing.mp3"), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(files::findInFolders(c.name, folders), c.expected.string()) << c.name;
}

TEST_F(FilesTest, ReadFileOfMissingFileIsEmpty) {
    EXPECT_EQ(files::readFile(folder_.file("nothing")), std::nullopt);
}

TEST_F(FilesTest, ReadFileRefusesAFileLargerThanAllowed) {
    std::ofstream(folder_.file("ten")) << "0123456789";
    // The limit is inclusive: ten bytes pass a limit of 10, while a limit of 9 refuses the file as
    // a whole instead of cutting it short.
    EXPECT_EQ(files::readFile(folder_.file("ten"), 10), "0123456789");
    EXPECT_EQ(files::readFile(folder_.file("ten"), 9), std::nullopt);
}

TEST_F(FilesTest, UserDataDirectoryHonoursXdgDataHomeAndFallsBackToHome) {
    const std::string xdg = (folder_.path() / "xdg" / "nested").string();
    const std::string home = folder_.file("home");
    // Stays in force for all cases, so the fallback creates its folders below the temporary folder
    // and not in the real home.
    ScopedEnv homeEnv("HOME", home.c_str());
    struct Case {
        const char* xdgValue;
        fs::path expected;
    };
    const Case cases[] = {
        {xdg.c_str(), fs::path(xdg) / "kitchen"},
        {nullptr, fs::path(home) / ".local" / "share" / "kitchen"},
        {"", fs::path(home) / ".local" / "share" / "kitchen"},
        {"relative/path", fs::path(home) / ".local" / "share" / "kitchen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdgValue == nullptr ? "unset" : c.xdgValue);
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgValue);
        EXPECT_EQ(files::userDataDirectory("kitchen"), c.expected.string());
        // Nothing created these folders beforehand, so the call itself must make the missing
        // levels.
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

TEST(Files, ExecutableDirectoryHoldsTheRunningProgram) {
    // On Linux this link leads to the running program, so its file name must exist inside the
    // reported directory.
    const fs::path self = fs::read_symlink("/proc/self/exe");
    EXPECT_TRUE(fs::exists(fs::path(files::executableDirectory()) / self.filename()));
}
