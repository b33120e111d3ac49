#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/storage/FileSettingsStore.h"
#include "engine/storage/SettingsFileFormat.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WarningLog.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

class FileSettingsStoreTest : public testing::Test {
protected:
    fs::path settingsFile() const { return folder_.path() / FileSettingsStore::kFileName; }
    void overwriteSettingsFile(const std::string& content) const {
        std::ofstream(settingsFile(), std::ios::binary | std::ios::trunc) << content;
    }
    std::string settingsFileContent() const {
        return files::readFile(settingsFile().string()).value_or("");
    }

    testing_support::TempFolder folder_;
    testing_support::WarningLog log_;
};

TEST_F(FileSettingsStoreTest, ValuesAndOddKeysSurviveANewInstance) {
    const std::vector<std::pair<std::string, int>> entries = {
        {"LoadFrittime", 3},
        {"with space", INT_MAX},
        {"a=b", INT_MIN},
        {"line\nbreak", -1},
        {"carriage\rreturn", 7},
        {"back\\slash\\", 8},
        {"\\n not a break", 9},
        {"=", 10},
        {"", 11},
        {"end 0 00000000", 12},  // looks like the end line
        {"kitchen-settings 1", 13},
        {std::string("nul\0byte", 8), 14},
        {"ümlaut", 15},
    };
    {
        FileSettingsStore store(folder_.path().string());
        for (const auto& [key, value] : entries) store.setInteger(key, value);
        store.setBool("BG_Sound", true);
        store.setBool("All_Sound", false);
    }
    const FileSettingsStore reopened(folder_.path().string());
    for (const auto& [key, value] : entries) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(reopened.contains(key));
        EXPECT_EQ(reopened.getInteger(key), value);
    }
    EXPECT_EQ(reopened.getInteger("BG_Sound"), 1);
    EXPECT_EQ(reopened.getInteger("All_Sound"), 0);
    EXPECT_TRUE(reopened.getBool("BG_Sound"));
    EXPECT_FALSE(reopened.contains("RandomSound"));
    EXPECT_EQ(reopened.getInteger("RandomSound", 42), 42);
    EXPECT_TRUE(log_.lines.empty());
}

TEST_F(FileSettingsStoreTest, DamagedFileReadsAsDefaultsWithOneWarningAndIsReplaced) {
    {
        FileSettingsStore store(folder_.path().string());
        store.setInteger("BG_Sound", 1);
        store.setInteger("loadSound", 250);
    }
    const std::string intact = settingsFileContent();
    const std::string withoutEndLine = intact.substr(0, intact.rfind("end "));
    std::string changedValue = intact;
    changedValue.replace(changedValue.find("250"), 3, "251");
    // Intact files (their checksums hold) that are still no settings file of
    // the game's: a key longer than a line may be, and more keys than fit.
    const settings_file::Values longKey = {{"BG_Sound", 1},
                                           {std::string(settings_file::kMaxLineBytes, 'k'), 1}};
    settings_file::Values manyKeys = {{"BG_Sound", 1}};
    for (std::size_t bytes = 0; bytes <= settings_file::kMaxFileBytes; bytes += 64)
        manyKeys.emplace("key" + std::to_string(bytes) + std::string(64, 'k'), 1);
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"empty", ""},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0garbage", 18)},
        {"truncated", intact.substr(0, intact.size() / 2)},
        {"cut inside the end line", intact.substr(0, intact.size() - 3)},
        {"no end line", withoutEndLine},
        {"changed value", changedValue},
        {"other version", "kitchen-settings 2" + intact.substr(intact.find('\n'))},
        {"a key too long", settings_file::encode(longKey)},
        {"too many keys", settings_file::encode(manyKeys)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        overwriteSettingsFile(c.content);
        log_.clear();
        {
            FileSettingsStore store(folder_.path().string());
            EXPECT_EQ(log_.lines.size(), 1u);
            EXPECT_FALSE(store.contains("BG_Sound"));
            store.setInteger("All_Sound", 1);
        }
        const FileSettingsStore reopened(folder_.path().string());
        EXPECT_EQ(log_.lines.size(), 1u);
        EXPECT_EQ(reopened.getInteger("All_Sound"), 1);
        EXPECT_FALSE(reopened.contains("loadSound"));
    }
}

TEST_F(FileSettingsStoreTest, UnwritableFolderKeepsValuesInMemoryAndWarnsOnce) {
    // A folder below a plain file can never be created, not even by root.
    overwriteSettingsFile("");
    FileSettingsStore store((settingsFile() / "kitchen").string());
    store.setInteger("LoadFrittime", 1);
    store.setBool("All_Sound", true);

    EXPECT_EQ(store.getInteger("LoadFrittime"), 1);
    EXPECT_TRUE(store.getBool("All_Sound"));
    ASSERT_EQ(log_.lines.size(), 1u);
    EXPECT_NE(log_.lines[0].find("cannot write"), std::string::npos);
}

// A settings file that is not a regular file is never read: a FIFO would
// block start-up until someone writes to it. The store starts from defaults
// with one warning, and its first write puts a real file in the FIFO's place.
TEST_F(FileSettingsStoreTest, AFifoInPlaceOfTheFileIsNotReadAndGetsReplaced) {
    ASSERT_EQ(::mkfifo(settingsFile().c_str(), 0600), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(60);  // a store that blocks is killed, and the test fails
        FileSettingsStore store(folder_.path().string());
        const bool fine = log_.lines.size() == 1 && !store.contains("BG_Sound");
        store.setInteger("All_Sound", 1);
        ::_exit(fine ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the store blocked on the FIFO";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fs::is_regular_file(settingsFile()));
    EXPECT_EQ(FileSettingsStore(folder_.path().string()).getInteger("All_Sound"), 1);
}

// A writer that is killed at random moments must always leave a file holding
// one complete state. Writers go through one fixed sequence of single-key
// writes, a restarted writer going on where the file says the last one
// stopped: set "counter" to n, then each key in turn to n. So a complete state
// is: counter = n, the keys written so far in this round hold n and the rest
// still hold n - 1.
constexpr int kKeys = 20;
std::string keyName(int index) {
    return "key " + std::to_string(index);
}

struct Progress {
    int counter = 0;
    int keysWritten = 0;
    auto operator<=>(const Progress&) const = default;
};

std::optional<Progress> progressOf(const FileSettingsStore& store) {
    Progress progress{.counter = store.getInteger("counter")};
    while (progress.keysWritten < kKeys &&
           store.getInteger(keyName(progress.keysWritten)) == progress.counter)
        ++progress.keysWritten;
    for (int i = progress.keysWritten; i < kKeys; ++i)
        if (store.getInteger(keyName(i)) != progress.counter - 1) return std::nullopt;
    return progress;
}

[[noreturn]] void writeSettingsUntilKilled(const std::string& folder) {
    FileSettingsStore store(folder);
    const std::optional<Progress> start = progressOf(store);
    if (!start) ::_exit(1);
    for (Progress at = *start;; at = {.counter = at.counter + 1, .keysWritten = 0}) {
        for (int i = at.keysWritten; i < kKeys; ++i) store.setInteger(keyName(i), at.counter);
        store.setInteger("counter", at.counter + 1);
    }
}

TEST_F(FileSettingsStoreTest, KillDuringWritesLeavesTheOldOrTheNewState) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicroseconds(0, 20000);
    Progress last;
    for (int kill = 0; kill < 200; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) writeSettingsUntilKilled(folder_.path().string());
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const FileSettingsStore store(folder_.path().string());
        ASSERT_TRUE(log_.lines.empty()) << log_.lines.front();
        const std::optional<Progress> progress = progressOf(store);
        ASSERT_TRUE(progress) << "counter " << store.getInteger("counter")
                              << " does not match the other keys";
        ASSERT_GE(*progress, last);
        last = *progress;
    }
    EXPECT_GT(last.counter, 0);
    // Opening the store swept away the temporaries of the killed writes.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{FileSettingsStore::kFileName});
}

}  // namespace
