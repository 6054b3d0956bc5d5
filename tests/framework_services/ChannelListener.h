/*
 * Gives the tests a listener that logs events from a Comm channel or a bare Stream. Each
 * registration binds one instantiation of on(), so the kind is fixed at compile time and not taken
 * from the event; kinds and values grow in step, one entry each per event. With a channel set, a
 * read event also fetches the data into received.
 */
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "framework/core/CallBack.h"
#include "framework/core/Object.h"
#include "framework/core/String.h"
#include "framework/services/Comm.h"
#include "framework/services/Stream.h"

// Records the events a channel or stream raises, in order.
class ChannelListener : public Object {
 public:
  template <int Kind>
  void on(Event& e) {
    kinds.push_back(Kind);
    values.push_back(static_cast<long>(e.lParam));
    // A listener attached to a Stream alone has no channel and just logs the event. The read
    // happens inside the callback, while the event is being raised.
    if (Kind == evCommRead && channel) {
      String& text = channel->read();
      const char* p = text;
      // Appends by inputLength instead of up to a terminator, so zero bytes in the data are kept.
      if (p && channel->inputLength > 0) received.append(p, static_cast<std::size_t>(channel->inputLength));
    }
  }

  // Registers for every channel event on c; reads on evCommRead.
  void listenTo(Comm& c) {
    channel = &c;
    add(c, CallBack(&ChannelListener::on<evCommCopyDone>, this, evCommCopyDone));
    add(c, CallBack(&ChannelListener::on<evCommCopyData>, this, evCommCopyData));
    add(c, CallBack(&ChannelListener::on<evCommCopyError>, this, evCommCopyError));
    add(c, CallBack(&ChannelListener::on<evCommError>, this, evCommError));
    add(c, CallBack(&ChannelListener::on<evCommRead>, this, evCommRead));
    add(c, CallBack(&ChannelListener::on<evCommWrite>, this, evCommWrite));
  }

  void listenTo(Stream& s) {
    s.insertCallBack(CallBack(&ChannelListener::on<evCommError>, this, evCommError));
    s.insertCallBack(CallBack(&ChannelListener::on<evCommRead>, this, evCommRead));
    s.insertCallBack(CallBack(&ChannelListener::on<evCommWrite>, this, evCommWrite));
  }

  int count(int kind) const {
    int n = 0;
    // The comparison counts as 1 or 0, so a kind that never arrived gives 0.
    for (int k : kinds) n += k == kind;
    return n;
  }

  std::vector<int> kinds;
  std::vector<long> values;
  std::string received;
  Comm* channel = nullptr;

 private:
  static void add(Comm& c, CallBack cb) { c.insertCallBack(cb); }
};
