#pragma once

// The dial-up transfer engine. The frame's close check reads whether it is
// placing a call and whether a transfer session is running.
class RasSession {
 public:
  virtual ~RasSession() = default;

  int dialling = 0;
  int inProgress = 0;
};
