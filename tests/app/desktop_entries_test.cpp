// The desktop's way in: the application menu's entry opens the entry mode in the window on the
// user's table in ${XDG_DATA_HOME:-~/.local/share}/kalendici, making the folder on first use,
// and its action the reminder; the autostart entry keeps its rule. Both entries are valid, name
// the program's icon and window class, and run the wrapper without a shell.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/current_directory.h"
#include "support/peer_programs.h"
#include "support/table_files.h"

namespace kalendici::app {
namespace {

namespace fs = std::filesystem;
using kalendici::testing::read_bytes;
using kalendici::testing::run_command;

// Runs the wrapper (as installed, starting the stand-ins) with HOME and XDG_DATA_HOME as given
// ("" unsets the latter); answers its result and what it started ("" for nothing).
struct WrapperRun {
    int status;
    std::string output;
    std::string started;
};

WrapperRun run_wrapper(const fs::path& home, const std::string& data_home, const std::string& arguments) {
    const fs::path started = fs::current_path() / "started";
    fs::remove(started);
    const std::string data = data_home.empty() ? "-u XDG_DATA_HOME" : "XDG_DATA_HOME='" + data_home + "'";
    const auto run = run_command("cd / && env " + data + " HOME='" + home.string() + "' KALENDICI_STARTED='" +
                                 started.string() + "' sh " KALENDICI_DESKTOP_WRAPPER " " + arguments);
    return {run.status, run.output, fs::exists(started) ? read_bytes(started) : ""};
}

TEST(DesktopWrapper, TheMenuEntryMakesTheFolderAndOpensTheWindowThere) {
    const kalendici::testing::InScratchDirectory directory;
    const fs::path home = directory.path() / "home";
    const fs::path data = directory.path() / "data";
    struct MenuCase {
        const char* what;
        std::string data_home;
        const char* arguments;
        fs::path folder;
        const char* started;
    };
    const MenuCase cases[] = {
        {"the entry mode, in the XDG default", "", "", home / ".local/share/kalendici", " //GUI /U\n"},
        {"the reminder, in the XDG default", "", "--reminder", home / ".local/share/kalendici", " //GUI\n"},
        {"the entry mode, in XDG_DATA_HOME", data.string(), "", data / "kalendici", " //GUI /U\n"},
        // A relative path is no XDG_DATA_HOME: the XDG rules say to ignore it.
        {"a relative XDG_DATA_HOME", "relative/data", "", home / ".local/share/kalendici", " //GUI /U\n"},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(home);
        fs::remove_all(data);
        fs::create_directory(home);
        const WrapperRun run = run_wrapper(home, c.data_home, c.arguments);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.started, "kalendic " + c.folder.string() + c.started);
        ASSERT_TRUE(fs::is_directory(c.folder));
        // Made for the user alone, as XDG base directories are; nothing else in it.
        EXPECT_EQ(fs::status(c.folder).permissions() & fs::perms::all, fs::perms::owner_all);
        EXPECT_TRUE(fs::is_empty(c.folder));
        EXPECT_FALSE(fs::exists("/relative/data"));
    }

    // A folder that is there is taken as it is, its table and its permissions kept.
    const fs::path folder = home / ".local/share/kalendici";
    kalendici::testing::write_bytes(folder / "Kalendic.dbf", "a table");
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    const WrapperRun again = run_wrapper(home, "", "");
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(again.started, "kalendic " + folder.string() + " //GUI /U\n");
    EXPECT_EQ(read_bytes(folder / "Kalendic.dbf"), "a table");
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);

    const WrapperRun unknown = run_wrapper(home, "", "--other");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.output, "Uporaba: kalendici-window [--reminder | --login | --login-notification]\n");
    EXPECT_EQ(unknown.started, "");
}

TEST(DesktopWrapper, AtALoginItMakesNothing) {
    const kalendici::testing::InScratchDirectory directory;
    const fs::path home = directory.path() / "home";
    fs::create_directory(home);
    for (const char* argument : {"--login", "--login-notification"}) {
        SCOPED_TRACE(argument);
        const WrapperRun run = run_wrapper(home, "", argument);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.started, "");
        EXPECT_TRUE(fs::is_empty(home));
    }
}

// The keys of a desktop entry's groups: "Desktop Entry/Exec", "Desktop Action reminder/Name".
std::map<std::string, std::string> entry_keys(const std::string& file) {
    std::map<std::string, std::string> keys;
    std::ifstream lines(file);
    std::string group;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (line.front() == '[') {
            group = line.substr(1, line.size() - 2);
            continue;
        }
        const std::size_t equals = line.find('=');
        keys[group + "/" + line.substr(0, equals)] = line.substr(equals + 1);
    }
    return keys;
}

TEST(DesktopEntries, BothAreValidAndRunTheWrapperWithoutAShell) {
    const auto validated = run_command("desktop-file-validate " KALENDICI_MENU_ENTRY " " KALENDICI_AUTOSTART_ENTRY);
    if (validated.status == 127)
        GTEST_SKIP() << "desktop-file-validate is missing (apt-get install desktop-file-utils)";
    EXPECT_EQ(validated.status, 0) << validated.output;
    EXPECT_EQ(validated.output, "");

    auto menu = entry_keys(KALENDICI_MENU_ENTRY);
    auto autostart = entry_keys(KALENDICI_AUTOSTART_ENTRY);
    EXPECT_EQ(menu["Desktop Entry/Name"], "Kalendici");
    EXPECT_EQ(menu["Desktop Entry/Categories"], "Office;Calendar;");
    for (const char* key : {"Name[hr]", "Comment", "Comment[hr]", "Keywords", "Keywords[hr]"})
        EXPECT_FALSE(menu["Desktop Entry/" + std::string(key)].empty()) << key;
    EXPECT_EQ(menu.count("Desktop Entry/NoDisplay"), 0u) << "the menu entry is shown";
    EXPECT_EQ(autostart["Desktop Entry/NoDisplay"], "true");
    for (auto* keys : {&menu, &autostart}) {
        EXPECT_EQ((*keys)["Desktop Entry/Icon"], "kalendici");
        EXPECT_EQ((*keys)["Desktop Entry/Terminal"], "false");
    }
    // The window's own class (window_identity_test.cpp reads it from the window).
    EXPECT_EQ(menu["Desktop Entry/StartupWMClass"], "kalendici");

    // Each Exec is the installed wrapper and a word it takes, nothing for a shell to read; the
    // wrapper starts the program for each, for a user who keeps a table.
    const kalendici::testing::InScratchDirectory directory;
    const fs::path home = directory.path();
    fs::create_directories(home / ".local/share/kalendici");
    kalendici::testing::write_bytes(home / ".local/share/kalendici/Kalendic.dbf", "a table");
    const std::string wrapper = KALENDICI_INSTALLED_PATH;
    struct ExecCase {
        std::string exec;
        std::string arguments;
    };
    const ExecCase execs[] = {
        {menu["Desktop Entry/Exec"], ""},
        {menu["Desktop Action reminder/Exec"], " --reminder"},
        {autostart["Desktop Entry/Exec"], " --login"},
    };
    EXPECT_EQ(menu["Desktop Entry/Actions"], "reminder;");
    EXPECT_FALSE(menu["Desktop Action reminder/Name[hr]"].empty());
    for (const ExecCase& c : execs) {
        EXPECT_EQ(c.exec, wrapper + c.arguments);
        EXPECT_EQ(c.exec.find_first_of("\"'$`\\;&|<>*?~%"), std::string::npos) << c.exec;
        const WrapperRun run = run_wrapper(home, "", c.arguments);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.started.rfind("kalendic ", 0), 0u) << c.exec << ": " << run.started;
    }
}

}  // namespace
}  // namespace kalendici::app
