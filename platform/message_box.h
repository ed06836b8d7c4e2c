// Message boxes with an OK button. Texts are cp932 bytes (the game's own
// strings); they are shown as UTF-8, in a GTK box drawn with the desktop's
// fonts where GTK can open one (else SDL's). Works with or without a window.
#pragma once

#include <functional>
#include <string>

namespace plat {

class Window;

enum class MessageIcon { None, Error };

// Shows the box and returns when it is closed. A null caption takes the
// system's default caption ("エラー"). With SDL_VIDEODRIVER=offscreen or
// dummy (tests, no one to press OK) the message goes to stderr instead.
void ShowMessageBox(const char* textCp932, const char* captionCp932 = nullptr,
                    MessageIcon icon = MessageIcon::None, Window* owner = nullptr);

// Whether a box would show on a display rather than go to stderr: no
// headless driver is named and GTK opens a display. A start that fails for
// want of SDL's video may still have one.
bool MessageBoxCanShow();

// What a shown box said, in UTF-8 (caption already defaulted).
struct MessageBoxRecord {
  std::string text;
  std::string caption;
  MessageIcon icon = MessageIcon::None;
};

// Tests can catch boxes instead of showing them: while a handler is set every
// box goes to it. Pass an empty function to restore the normal behaviour.
void SetMessageBoxHandler(std::function<void(const MessageBoxRecord&)> handler);

}  // namespace plat
