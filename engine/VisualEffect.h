#pragma once
// The search animation, shown by our visual-effect program: a window above
// all others that the mouse goes through. Showing starts the program when it
// is not running yet; when it cannot start, nothing is shown and nothing said.
#include <QString>

namespace platform {
class Platform;
}

namespace VisualEffect {

// Shows the picture at that screen position.
void ShowVisualEffect(platform::Platform& desk, const QString& picture, int x, int y);
// The text shown with it.
void SetVisualEffectText(platform::Platform& desk, const QString& text);
// Ends the animation, and the program; nothing when it is not running.
void CloseVisualEffect(platform::Platform& desk);

}  // namespace VisualEffect
