#pragma once

class QWidget;

namespace WindowPlacement {

// Moves a window so that it stands centred on its screen.
void CentreOnScreen(QWidget* window);

// Centres a dialog on the screen when it has no owner on the screen to be centred on (during
// start-up the main window exists but is not shown yet). Called as the dialog shows.
void CentreUnlessOwnerShown(QWidget* dialog);

} // namespace WindowPlacement
