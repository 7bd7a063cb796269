#pragma once

#include "common/core/MessageService.h"

// The program's messages as modal message boxes, with the program's own button texts.
class MessageBoxSink final : public MessageSink {
  public:
    MessageReply Show(QWidget* owner, const Message& message) override;
};

namespace MessageBoxes {

// Sends every message to the message boxes; the program does this once as it starts.
void Install();

} // namespace MessageBoxes
