#include "setup/settings_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/dialog_host.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "setup/environment_file.h"

namespace {

constexpr const char* kTemplateWindow = "dialog101";

// OK could not save: the dialog still closes and the settings stay as they
// were (the game goes on with those it read).
constexpr const char* kWriteFailedText =
    "設定ファイル(system/environment.bin)に書き込めませんでした。設定は変更されていません";

// Told after kEnvironmentUnreadableText when the file is there but cannot be
// read: said before the dialog shows the first start's values, so that OK
// does not write them over the player's settings unawares.
constexpr const char* kReadFailedFollowUp = "。初期設定を表示します。OKを押すと表示した設定で上書きします";

// Controls: the first buttons of the three radio groups and the check boxes.
constexpr int kColourGroup = 1010;
constexpr int kQualityGroup = 1015;
constexpr int kDisplayGroup = 1011;
constexpr int kVoiceOffCheck = 1007;
constexpr int kEffectsOffCheck = 1008;
constexpr int kBgmOffCheck = 1009;
constexpr int kDamageNumbersCheck = 1017;
constexpr int kShowFpsCheck = 1018;
constexpr int kReplayCollectCheck = 1019;
constexpr int kVSyncCheck = 1020;
constexpr int kDialogAtStartCheck = 1013;

// Every control whose click makes the members follow the controls; 1021 is
// the fourth quality button.
constexpr int kFollowedControls[] = {1010, 1014, 1006, 1015, 1016, 1007, 1008, 1009,
                                     1017, 1018, 1019, 1020, 1011, 1012, 1013, 1021};

bool IsFollowed(int id) {
  for (int followed : kFollowedControls) {
    if (followed == id) return true;
  }
  return false;
}

void ExchangeRadio(plat::DialogWindow& window, bool save, int firstId, std::int32_t& value) {
  if (save) {
    // A group always has a checked button; a template without the group
    // leaves the member alone.
    const int index = plat::DialogRadioIndex(window, firstId);
    if (index >= 0) value = index;
  } else {
    plat::DialogSetRadioIndex(window, firstId, value);
  }
}

void ExchangeCheck(plat::DialogWindow& window, bool save, int id, std::int32_t& value) {
  if (save) {
    value = plat::DialogIsChecked(window, id) ? 1 : 0;
  } else {
    plat::DialogSetChecked(window, id, value != 0);
  }
}

}  // namespace

CButtonDlg::CButtonDlg() : CButtonDlg(plat::PathBesideProgram(kSettingsTemplateFile)) {}

CButtonDlg::CButtonDlg(std::string templatePath) : templatePath_(std::move(templatePath)) {}

int CButtonDlg::DoModal() {
  plat::DialogHandlers handlers;
  handlers.init = [this](plat::DialogWindow& window) {
    window_ = &window;
    OnInitDialog();
  };
  handlers.clicked = [this](plat::DialogWindow& window, int id) {
    window_ = &window;
    if (id == plat::kDialogOk) {
      OnOkButton();
    } else if (IsFollowed(id)) {
      OnControlClicked();
    }
  };
  handlers.cancel = [this](plat::DialogWindow& window) {
    window_ = &window;
    OnCancel();
  };
  const int result = plat::RunDialog(templatePath_, kTemplateWindow, handlers);
  window_ = nullptr;
  return result;
}

void CButtonDlg::UpdateData(bool save) {
  if (window_ != nullptr) DoDataExchange(save);
}

void CButtonDlg::DoDataExchange(bool save) {
  if (window_ == nullptr) return;
  plat::DialogWindow& w = *window_;
  ExchangeRadio(w, save, kColourGroup, m_ColourRadio);
  ExchangeRadio(w, save, kQualityGroup, m_Quality);
  ExchangeCheck(w, save, kVoiceOffCheck, m_VoiceOff);
  ExchangeCheck(w, save, kEffectsOffCheck, m_EffectsOff);
  ExchangeCheck(w, save, kBgmOffCheck, m_BgmOff);
  ExchangeCheck(w, save, kDamageNumbersCheck, m_DamageNumbers);
  ExchangeCheck(w, save, kShowFpsCheck, m_ShowFps);
  ExchangeCheck(w, save, kReplayCollectCheck, m_ReplayCollect);
  ExchangeCheck(w, save, kVSyncCheck, m_VSync);
  ExchangeRadio(w, save, kDisplayGroup, m_Windowed);
  ExchangeCheck(w, save, kDialogAtStartCheck, m_DialogAtStart);
}

bool CButtonDlg::OnInitDialog() {
  std::int32_t colour = 32;
  const int read = ReadEnvironmentFile(&colour, &m_Quality, &m_VoiceOff, &m_EffectsOff, &m_BgmOff, &m_Windowed,
                                       &m_DialogAtStart, &m_ReplayCollect, &m_ShowFps, &m_DamageNumbers, &m_VSync);
  if (read == kEnvironmentFileUnreadable) {
    plat::ShowMessageBox((std::string(kEnvironmentUnreadableText) + kReadFailedFollowUp).c_str(), "error");
  }
  m_ColourRadio = colour != 16 ? 1 : 0;
  // Every group shows a checked button: a stored value that matches none
  // is shown as the game reads it.
  m_Quality = ClampQuality(m_Quality);
  m_Windowed = m_Windowed != 0 ? 1 : 0;
  UpdateData(false);
  return true;
}

void CButtonDlg::OnOkButton() {
  UpdateData(true);
  const bool written =
      WriteEnvironmentFile(m_ColourRadio != 0 ? 32 : 16, m_Quality, m_VoiceOff, m_EffectsOff, m_BgmOff,
                           m_Windowed, m_DialogAtStart, m_ReplayCollect, m_ShowFps, m_DamageNumbers, m_VSync);
  // Said, not silent: else the same dialog comes back at every start and
  // nothing tells why.
  if (!written) plat::ShowMessageBox(kWriteFailedText, "error");
  saved_ = written;
  // The base OK: take the controls once more and end with OK.
  UpdateData(true);
  if (window_ != nullptr) plat::EndDialog(*window_, plat::kDialogOk);
}

void CButtonDlg::OnControlClicked() { UpdateData(true); }

void CButtonDlg::OnCancel() { std::exit(0); }

void RunSettingsDialog() {
  CButtonDlg dialog;
  dialog.DoModal();
}

int SetupWinMain() {
  CButtonDlg dialog;
  switch (dialog.DoModal()) {
    case plat::kDialogNoDisplay:
      // Nothing was shown, and no box can be without a display.
      std::fprintf(stderr, "setup: no display to show the settings dialog on (%s)\n",
                   plat::DisplayDescription().c_str());
      return EXIT_FAILURE;
    case plat::kDialogNotOpened:
      std::fprintf(stderr, "setup: the settings dialog's layout could not be read (%s)\n",
                   plat::PathBesideProgram(kSettingsTemplateFile).c_str());
      return EXIT_FAILURE;
    default:
      // A launcher tells an OK that could not save (the player saw its box)
      // from one that did.
      return dialog.Saved() ? EXIT_SUCCESS : EXIT_FAILURE;
  }
}
