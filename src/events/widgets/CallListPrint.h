#pragma once

#include "events/core/UpcomingEvents.h"

#include <vector>

class QWidget;

// The call list of chosen events: day, couple, phone and event on a line each, with an empty
// column for the notes taken on the phone, printed on the printer the user chooses.
namespace CallListPrint {

// False when no printer was chosen or the job could not be printed.
bool Print(QWidget* owner, const std::vector<UpcomingEvent>& events);

} // namespace CallListPrint
