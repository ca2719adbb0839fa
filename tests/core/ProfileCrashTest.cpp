// A process killed in the middle of writing the profile leaves the old profile or the new one, never a mix.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "core/MainModel.h"
#include "platform/log/Log.h"
#include "platform/storage/SqliteKvStore.h"
#include "platform/storage/Storage.h"

namespace fs = std::filesystem;
using namespace platform;

TEST(ProfileCrashTest, KilledMidWriteLeavesAWholeProfile) {
    Log::SetConsole(false);
    fs::path file = fs::temp_directory_path() / ("emberfall-crash-" + std::to_string(::getpid()) + ".db");
    std::mt19937 rng(7);
    for (int round = 0; round < 4; ++round) {
        fs::remove(file);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Every generation changes several profile keys at once and writes the whole profile.
            Storage::SetCurrent(SqliteKvStore::Open(file));
            for (int gen = 1;; ++gen) {
                MainModel::totalCoin = gen;
                MainModel::totalCrystal = gen;
                MainModel::totalStar = gen;
                MainModel::currentSkin = std::to_string(gen);
                MainModel::SaveAllInfo();
                if (gen == 1) (void)!::write(ready[1], "1", 1);
            }
        }
        // Kill it at a random moment once it has written its first profile, however loaded the machine is.
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        ::usleep(rng() % 30000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        auto store = SqliteKvStore::Open(file);
        int coin = store->GetInt("user-coin", -1);
        ASSERT_GT(coin, 0) << "the child wrote at least one profile";
        EXPECT_EQ(store->GetInt("user-crystal", -1), coin);
        EXPECT_EQ(store->GetInt("user-star", -1), coin);
        EXPECT_EQ(store->GetString("current-skin", ""), std::to_string(coin));
    }
    fs::remove(file);
    Log::SetConsole(true);
}
