#pragma once

#include "framework/core/List.h"

// The dial-up transfer engine. The frame's close check reads whether it is
// placing a call and whether a transfer session is running; before each
// account the transmission hands it the three transfer lists it walks.
class RasSession {
 public:
  virtual ~RasSession() = default;

  // Each keeps a reference to the owner's list (both handles share one
  // body); ignored while a call is placed or a transfer runs.
  void setReceiveList(List& list) { take(receiveList, list); }
  void setSendList(List& list) { take(sendList, list); }
  void setUpdateList(List& list) { take(updateList, list); }

  int dialling = 0;
  int inProgress = 0;
  List receiveList;
  List sendList;
  List updateList;

 private:
  void take(List& kept, List& given) {
    if (dialling || inProgress) return;
    kept = given;
  }
};
