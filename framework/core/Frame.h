#pragma once

#include <cstdint>

#include "framework/core/Applic.h"
#include "framework/core/List.h"
#include "framework/core/RecordActionType.h"
#include "framework/core/String.h"

// One announced change of a record, waiting in the frame's queue.
class KVO_API RecordActionItem : public Object {
 public:
  RecordActionItem(const String& key, RecordActionType kind, int tableId)
      : key(key), kind(kind), tableId(static_cast<std::int16_t>(tableId)) {}

  // The changed record's key in that table.
  String key;
  RecordActionType kind;
  // The database id of the changed record's table.
  std::int16_t tableId;
};

// The application window of an MDI application: its client area is the MDI
// client in which the document windows live. It carries the window-menu
// commands and receives the record actions of view writes and deletes,
// which it replays one per idle step to every MDI child.
class KVO_API Frame : public Applic {
 public:
  Frame(Attr& attr, CallBack& callBack);
  ~Frame() override;

  int isA(ClassType t) override;
  void mdiCascade(int restore) override;
  void mdiClose() override;
  void mdiCloseAll() override;
  void mdiIconArrange() override;
  void mdiNext() override;
  void mdiTile() override;
  void mdiTileVert() override;
  void recordAction(String& key, RecordActionType kind, int tableId) override;
  void command(Event& e) override;
  void size(Event& e) override;

  LRESULT sendMessageMdiClient(Event& e);
  // Places child at a cascade position, on top of the others and without
  // activating it.
  void moveToNewPos(Window* child, Point at);
  // Hooks the replay into the idle steps while record actions wait.
  void start();
  void terminate();
  void idleProcess(Event& e);

  CallBack* pIdleCallBack = nullptr;
  List recordActions{1};

  // Window-menu commands.
  static constexpr int kCascade = 11201;
  static constexpr int kArrangeIcons = 11202;
  static constexpr int kNext = 11203;
  static constexpr int kTile = 11204;
  static constexpr int kTileVertically = 11205;
  static constexpr int kClose = 11206;
  static constexpr int kCloseAll = 11207;
  // Window-menu entry of the first MDI child.
  static constexpr int kFirstChild = 12000;
};
