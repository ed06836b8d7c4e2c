/*
 * Opens a real GTK dialog from a test template and checks which result it returns and which clicks
 * and cancels reach the handlers. A script handed to SetDialogAutomation plays the person at the
 * dialog. RunDialog blocks until the dialog ends, so scripts store what they see in captured
 * locals and the test compares them after it returns. The fixture's Run installs logging handlers
 * with results of their own, while tests about missing handlers or about init call RunDialog
 * directly.
 */
#include "platform/dialog_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "testing/dialog_hand.h"

namespace {

// A file beside this test's source.
// The source folder comes from the test main, not from __FILE__, which a
// compiler cache may have made relative to the build folder.
std::string BesideThisSource(const char* name) {
  const char* source = std::getenv("QUINTARA_SOURCE_DIR");
  // Without the variable the path is relative, so the tests then have to run from the source root.
  return std::string(source != nullptr ? source : ".") + "/platform/" + name;
}

std::string TestTemplate() { return BesideThisSource("dialog_host_test.ui"); }

class DialogHostTest : public ::testing::Test {
 protected:
  // A skip in SetUp keeps the test body from running, so without a display even the tests of
  // unusable templates are skipped.
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display (xvfb-run -a)";
  }
  // Scripts capture locals of the test by reference, so none may stay installed for the next
  // test's dialog.
  void TearDown() override { plat::SetDialogAutomation(nullptr); }

  // Runs the test dialog: `script` acts as a person would once it shows.
  int Run(const std::function<void(plat::DialogWindow&)>& script) {
    plat::DialogHandlers handlers;
    // Logs the id before deciding, so OK itself ends up in `clicks`; other ids leave the dialog
    // open. The results 77 and 55 differ from kDialogOk (1) and kDialogCancel (2), which shows
    // that the handler and not the default ended the dialog.
    handlers.clicked = [this](plat::DialogWindow& w, int id) {
      clicks.push_back(id);
      if (id == plat::kDialogOk) plat::EndDialog(w, 77);
    };
    handlers.cancel = [this](plat::DialogWindow& w) {
      ++cancels;
      plat::EndDialog(w, 55);
    };
    plat::SetDialogAutomation(script);
    return plat::RunDialog(TestTemplate(), "testdialog", handlers);
  }

  // Filled by the handlers of Run and kept between calls, so a test that runs several dialogs has
  // to reset both.
  std::vector<int> clicks;
  int cancels = 0;
};

TEST_F(DialogHostTest, MissingOrUnusableTemplateNeverOpens) {
  plat::DialogHandlers handlers;
  bool initialised = false;
  // Would be set if any of the three calls got as far as having controls.
  handlers.init = [&](plat::DialogWindow&) { initialised = true; };
  EXPECT_EQ(plat::RunDialog("/nonexistent/dialog.ui", "testdialog", handlers),
            plat::kDialogNotOpened);
  EXPECT_EQ(plat::RunDialog(TestTemplate(), "nosuchwindow", handlers), plat::kDialogNotOpened);
  // A file that is not a GtkBuilder file at all.
  EXPECT_EQ(plat::RunDialog(BesideThisSource("dialog_host_test.cpp"), "testdialog", handlers),
            plat::kDialogNotOpened);
  EXPECT_FALSE(initialised);
}

// The file lists the group as 300, 100, 200. Index 2 is therefore ctl200, where an order by id
// would give ctl300.
TEST_F(DialogHostTest, RadioGroupFollowsFileOrderNotIdOrder) {
  // Starts at -2, which is neither an index nor the -1 for "none checked", so a script that never
  // ran cannot pass.
  int indexAfterInit = -2;
  int indexAfterSet = -2;
  bool checked100 = false;
  int result = Run([&](plat::DialogWindow& w) {
    indexAfterInit = plat::DialogRadioIndex(w, 300);
    plat::DialogSetRadioIndex(w, 300, 2);  // ctl200, the third in the file
    indexAfterSet = plat::DialogRadioIndex(w, 300);
    // Both calls must leave ctl200 checked, which the line on 200 below confirms; neither clamps
    // to the nearest button nor clears the group.
    plat::DialogSetRadioIndex(w, 300, 3);  // outside the group: nothing
    plat::DialogSetRadioIndex(w, 300, -1);
    checked100 = plat::DialogIsChecked(w, 100);
    EXPECT_TRUE(plat::DialogIsChecked(w, 200));
    EXPECT_EQ(plat::DialogRadioIndex(w, 400), -1);  // not a radio button
    plat::DialogClick(w, plat::kDialogOk);
  });
  EXPECT_EQ(result, 77);
  EXPECT_EQ(indexAfterInit, 0);
  EXPECT_EQ(indexAfterSet, 2);
  EXPECT_FALSE(checked100);
  // Changes made from code report no clicks.
  EXPECT_EQ(clicks, std::vector<int>{plat::kDialogOk});
}

// Checking ctl100 also unchecks ctl300, and GTK signals both buttons. DialogWindow::Clicked drops
// the one that is no longer active, so 300 must not appear in the log.
TEST_F(DialogHostTest, ClicksReportTheirIdsAndToggle) {
  bool checkAfterClick = false;
  int radioAfterClick = -1;
  Run([&](plat::DialogWindow& w) {
    EXPECT_TRUE(plat::DialogHasControl(w, 400));
    EXPECT_FALSE(plat::DialogHasControl(w, 401));  // "ctl401x" is no control id
    plat::DialogClick(w, 400);
    checkAfterClick = plat::DialogIsChecked(w, 400);
    plat::DialogClick(w, 100);  // unchecks ctl300, which reports nothing
    radioAfterClick = plat::DialogRadioIndex(w, 300);
    plat::DialogClick(w, 100);  // already checked: still checked
    plat::DialogClick(w, plat::kDialogOk);
  });
  EXPECT_TRUE(checkAfterClick);
  EXPECT_EQ(radioAfterClick, 1);
  // A lower bound, because the second click on the checked ctl100 may or may not be reported. Only
  // the first two entries and the last are pinned.
  ASSERT_GE(clicks.size(), 3u);
  EXPECT_EQ(clicks.front(), 400);
  EXPECT_EQ(clicks[1], 100);
  EXPECT_EQ(clicks.back(), plat::kDialogOk);
  EXPECT_EQ(std::count(clicks.begin(), clicks.end(), 300), 0);
  EXPECT_EQ(cancels, 0);
}

// Each way must call the cancel handler exactly once and leave `clicks` empty: the Cancel button
// has an id too, but goes to `cancel` and not to `clicked`.
TEST_F(DialogHostTest, CancelEscapeAndCloseBoxReachTheCancelHandler) {
  const std::vector<std::function<void(plat::DialogWindow&)>> ways = {
      [](plat::DialogWindow& w) { plat::DialogClick(w, plat::kDialogCancel); },
      [](plat::DialogWindow& w) { plat::DialogPressEscape(w); },
      [](plat::DialogWindow& w) { plat::DialogCloseBox(w); },
  };
  for (std::size_t i = 0; i < ways.size(); ++i) {
    clicks.clear();
    cancels = 0;
    EXPECT_EQ(Run(ways[i]), 55) << "way " << i;
    EXPECT_EQ(cancels, 1) << "way " << i;
    EXPECT_TRUE(clicks.empty()) << "way " << i;
  }
}

// Empty handlers leave the defaults in DialogWindow to end the dialog: OK gives 1 and Esc gives 2.
TEST_F(DialogHostTest, WithoutHandlersOkAndCancelEndTheDialog) {
  plat::DialogHandlers none;
  plat::SetDialogAutomation([](plat::DialogWindow& w) { plat::DialogClick(w, plat::kDialogOk); });
  EXPECT_EQ(plat::RunDialog(TestTemplate(), "testdialog", none), plat::kDialogOk);
  plat::SetDialogAutomation([](plat::DialogWindow& w) { plat::DialogPressEscape(w); });
  EXPECT_EQ(plat::RunDialog(TestTemplate(), "testdialog", none), plat::kDialogCancel);
}

// What init sets must already be in place when the script first looks, as init runs before the
// window is shown.
TEST_F(DialogHostTest, InitCanSetControlsAndEndAtOnce) {
  plat::DialogHandlers handlers;
  bool sawClick = false;
  handlers.init = [](plat::DialogWindow& w) {
    plat::DialogSetChecked(w, 400, true);
    plat::DialogSetRadioIndex(w, 300, 1);
  };
  // Ends on whatever id comes, so the script's click on ctl200 is enough to give 9.
  handlers.clicked = [&](plat::DialogWindow& w, int) {
    sawClick = true;
    plat::EndDialog(w, 9);
  };
  bool checked = false;
  int radio = -1;
  plat::SetDialogAutomation([&](plat::DialogWindow& w) {
    checked = plat::DialogIsChecked(w, 400);
    radio = plat::DialogRadioIndex(w, 300);
    plat::DialogClick(w, 200);
  });
  EXPECT_EQ(plat::RunDialog(TestTemplate(), "testdialog", handlers), 9);
  EXPECT_TRUE(checked);
  EXPECT_EQ(radio, 1);
  EXPECT_TRUE(sawClick);

  // The script above is still installed, yet the result must be init's 4 and not the 9 a click
  // would give.
  handlers.init = [](plat::DialogWindow& w) { plat::EndDialog(w, 4); };
  EXPECT_EQ(plat::RunDialog(TestTemplate(), "testdialog", handlers), 4);
}

// Needs no display, so it stays outside the fixture and is not skipped.
TEST(DialogHostPath, BesideProgramIsInTheProgramsFolder) {
  const std::string path = plat::PathBesideProgram("x.ui");
  // "/x.ui" has five characters, so a longer path has a folder before it, and the substr below
  // cannot start before the string.
  ASSERT_GT(path.size(), 5u);
  EXPECT_EQ(path.front(), '/');
  EXPECT_EQ(path.substr(path.size() - 5), "/x.ui");
}

}  // namespace
