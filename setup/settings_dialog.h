#pragma once
// The settings dialog over the environment file: the whole `setup` program,
// and the game's start-up dialog.
#include <cstdint>
#include <string>

namespace plat {
class DialogWindow;
}

// Name of the dialog template file that lies beside the programs.
inline constexpr const char* kSettingsTemplateFile = "settings_dialog.ui";

class CButtonDlg {
 public:
  // A dialog on the template beside the program (or the one given).
  CButtonDlg();
  explicit CButtonDlg(std::string templatePath);

  // Runs the dialog modally. Returns plat::kDialogOk after OK,
  // plat::kDialogNotOpened when the template is missing, or
  // plat::kDialogNoDisplay. Cancel, Esc and the close box end the process
  // with exit code 0 and write nothing.
  int DoModal();
  // Whether the last OK wrote the file (false before any OK).
  bool Saved() const { return saved_; }

  // Moves values between the members and the controls: `save` true takes
  // the controls into the members, false shows the members.
  void UpdateData(bool save);
  void DoDataExchange(bool save);
  bool OnInitDialog();
  void OnOkButton();
  void OnControlClicked();
  [[noreturn]] void OnCancel();

  std::int32_t m_ColourRadio = 1;  // 0: 16-bit, 1: 32-bit
  std::int32_t m_Quality = 0;
  std::int32_t m_VoiceOff = 0;
  std::int32_t m_EffectsOff = 0;
  std::int32_t m_BgmOff = 0;
  std::int32_t m_Windowed = 0;     // 0: full screen, 1: windowed
  std::int32_t m_DialogAtStart = 1;
  std::int32_t m_ReplayCollect = 0;
  std::int32_t m_ShowFps = 0;
  std::int32_t m_DamageNumbers = 1;
  std::int32_t m_VSync = 1;

 private:
  std::string templatePath_;
  plat::DialogWindow* window_ = nullptr;
  bool saved_ = false;
};

// Runs the settings dialog for the game's start-up: returns after OK (the
// file is written) or when the template is missing; Cancel ends the process.
void RunSettingsDialog();

// The `setup` program: the dialog and nothing else. Returns 0 once OK has
// saved; EXIT_FAILURE when OK could not save (after its box), and when no
// dialog could be shown, for want of a display or of its template (said
// on stderr: no box can be). Cancel, Esc and the close box end it with 0.
int SetupWinMain();
