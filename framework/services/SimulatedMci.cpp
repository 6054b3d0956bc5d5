/*
 * Plays the part of a waveform device by computing with the clock instead of running anything in
 * the background. send brings the addressed device up to date through advance and then applies the
 * command, so a mode change counts from that moment. When playback ends, advance posts the
 * notification to the window or puts the id in finished, which pump empties. Between commands,
 * time takes effect only through pump, so a test must call it to see playback end. The wave
 * helpers write and measure the files used by save and open.
 */
#include "framework/services/SimulatedMci.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/core/Clock.h"
#include "framework/core/Event.h"
#include "framework/services/MciDevice.h"

namespace {

// Wave files store numbers with the low byte first: 0x1234 is written as 34 12.
void put16(std::vector<unsigned char>& out, std::uint16_t v) {
  out.push_back(static_cast<unsigned char>(v & 0xFF));
  out.push_back(static_cast<unsigned char>(v >> 8));
}

void put32(std::vector<unsigned char>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
}

void putTag(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

std::uint32_t get32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t get16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// The loop ends with ok true when a read delivers no more bytes and with ok false when a read
// fails; in that case data may hold part of the file.
bool readAll(const char* path, std::vector<unsigned char>& data) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  unsigned char block[4096];
  DWORD got = 0;
  bool ok = true;
  while ((ok = ReadFile(file, block, sizeof(block), &got, nullptr) != 0) && got > 0) data.insert(data.end(), block, block + got);
  CloseHandle(file);
  return ok;
}

}  // namespace

// For 500 ms at 11025 samples per second, 5512.5 samples become 5513, which waveFileLength reads
// back as 500; 5512 would read back as 499.
int writeSilentWave(const char* path, DWORD milliseconds, DWORD sampleRate) {
  // Rounded up, so that the file's length in whole milliseconds is the one asked for.
  const auto samples =
      static_cast<std::uint32_t>((static_cast<std::uint64_t>(milliseconds) * sampleRate + 999) / 1000);
  std::vector<unsigned char> out;
  putTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field: the 44 header bytes less 8 give 36.
  put32(out, 36 + samples);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);
  put16(out, 1);           // PCM
  put16(out, 1);           // mono
  put32(out, sampleRate);  // samples per second
  put32(out, sampleRate);  // bytes per second
  put16(out, 1);           // block alignment
  put16(out, 8);           // bits per sample
  putTag(out, "data");
  put32(out, samples);
  out.insert(out.end(), samples, 0x80);  // the 8-bit silence level
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  DWORD put = 0;
  // A short write counts as a failure too.
  bool ok = WriteFile(file, out.data(), static_cast<DWORD>(out.size()), &put, nullptr) && put == out.size();
  // CloseHandle stands first so that the file is closed even when the write failed, as it must be
  // before the deletion.
  ok = CloseHandle(file) && ok;
  if (!ok) DeleteFileA(path);
  return ok ? 1 : 0;
}

// Walks the chunks until it meets the data chunk. milliseconds is set only on success.
int waveFileLength(const char* path, DWORD& milliseconds) {
  std::vector<unsigned char> d;
  if (!readAll(path, d) || d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 ||
      std::memcmp(d.data() + 8, "WAVE", 4) != 0)
    return 0;
  std::uint32_t bytesPerSecond = 0;
  // The first chunk follows the 12 bytes of RIFF tag, size and WAVE tag.
  std::size_t at = 12;
  while (at + 8 <= d.size()) {
    const std::uint32_t size = get32(d.data() + at + 4);
    const unsigned char* body = d.data() + at + 8;
    if (std::memcmp(d.data() + at, "fmt ", 4) == 0 && size >= 16 && at + 8 + 16 <= d.size()) {
      // Format 1 is PCM; others are refused.
      if (get16(body) != 1) return 0;
      bytesPerSecond = get32(body + 8);
    } else if (std::memcmp(d.data() + at, "data", 4) == 0) {
      // The format chunk must come before the data, and this also keeps the division below from
      // dividing by zero.
      if (bytesPerSecond == 0) return 0;
      milliseconds = static_cast<DWORD>(static_cast<std::uint64_t>(size) * 1000 / bytesPerSecond);
      return 1;
    }
    // Chunks are padded to an even length: a size of 5 advances by 8 + 5 + 1 = 14.
    at += 8 + static_cast<std::size_t>(size) + (size & 1);
  }
  return 0;
}

void SimulatedMci::advance(MCIDEVICEID id, Device& d) {
  const DWORD now = Clock::tickCount();
  // Unsigned subtraction gives the right span even when the tick count has wrapped.
  const DWORD elapsed = now - d.mark;
  // Moved in every mode, so that time spent stopped or paused is not added after a resume.
  d.mark = now;
  if (d.mode == Mode::recording) {
    d.position += elapsed;
    d.length += elapsed;
  }
  if (d.mode != Mode::playing) return;
  d.position += elapsed;
  if (d.position < d.length) return;
  // A late call may overshoot: 5200 ms into a 5000 ms recording is set back to 5000.
  d.position = d.length;
  d.mode = Mode::stopped;
  if (!d.notifyWanted) return;
  // Cleared before reporting, so one play command reports its end once.
  d.notifyWanted = false;
  if (d.notifyWindow && IsWindow(d.notifyWindow))
    PostMessageA(d.notifyWindow, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, static_cast<LPARAM>(id));
  else
    finished.push_back(id);
}

// Devices are all advanced before anything is dispatched, so a callback that opens or closes a
// device cannot disturb the loop over the map.
void SimulatedMci::pump() {
  for (auto& [id, d] : devices) advance(id, d);
  while (!finished.empty()) {
    const MCIDEVICEID id = finished.front();
    // Removed first, so that a callback that pumps again does not deliver the same id twice.
    finished.pop_front();
    Event e(MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, static_cast<LPARAM>(id));
    MciDevice::dispatchNotify(e);
  }
}

// An open without an element name starts an empty device of length 0, ready to record. An element
// that is not a readable PCM wave file is answered as not found.
MCIERROR SimulatedMci::open(MCI_OPEN_PARMSA* p) {
  ++opens;
  if (failOpens > 0) {
    --failOpens;
    return MCIERR_DEVICE_NOT_READY;
  }
  Device d;
  d.element = p->lpstrElementName ? p->lpstrElementName : "";
  if (!d.element.empty() && !waveFileLength(d.element.c_str(), d.length)) return MCIERR_FILE_NOT_FOUND;
  d.mark = Clock::tickCount();
  // Ids count up from 1, and a failed open uses none.
  p->wDeviceID = ++lastId;
  devices[lastId] = d;
  return 0;
}

MCIERROR SimulatedMci::status(Device& d, MCI_STATUS_PARMS* p) {
  if (p->dwItem == MCI_STATUS_LENGTH) {
    p->dwReturn = d.length;
    return 0;
  }
  if (p->dwItem == MCI_STATUS_POSITION) {
    p->dwReturn = d.position;
    return 0;
  }
  return MCIERR_UNSUPPORTED_FUNCTION;
}

// Stops the device and drops its pending notification whatever the flags; without a target flag
// the position stays.
MCIERROR SimulatedMci::seek(Device& d, DWORD_PTR flags, MCI_SEEK_PARMS* p) {
  d.mode = Mode::stopped;
  d.notifyWanted = false;
  if (flags & MCI_SEEK_TO_START)
    d.position = 0;
  else if (flags & MCI_SEEK_TO_END)
    d.position = d.length;
  else if (flags & MCI_TO)
    d.position = p->dwTo < d.length ? p->dwTo : d.length;
  return 0;
}

// The file holds silence of the recorded length, and the device takes the new name only after the
// write succeeded.
MCIERROR SimulatedMci::save(Device& d, MCI_SAVE_PARMSA* p) {
  if (!p->lpfilename || !writeSilentWave(p->lpfilename, d.length, kSampleRate)) return MCIERR_FILE_NOT_SAVED;
  d.element = p->lpfilename;
  return 0;
}

MCIERROR SimulatedMci::send(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR parameters) {
  // Looked up before anything else, so a scripted failure of MCI_OPEN neither raises opens nor
  // uses up failOpens.
  const auto failure = failures.find(message);
  if (failure != failures.end()) return failure->second;
  // Handled before the lookup, because the device has no id yet.
  if (message == MCI_OPEN) return open(reinterpret_cast<MCI_OPEN_PARMSA*>(parameters));
  const auto found = devices.find(device);
  if (found == devices.end()) return MCIERR_INVALID_DEVICE_ID;
  Device& d = found->second;
  // Charges the time since the last command to the old mode: a stop 2000 ms after recording began
  // still adds those 2000 ms.
  advance(device, d);
  switch (message) {
    case MCI_CLOSE:
      // d refers into the erased entry and must not be used after this.
      devices.erase(found);
      return 0;
    case MCI_PLAY:
      d.mode = Mode::playing;
      d.notifyWanted = (flags & MCI_NOTIFY) != 0;
      // The parameter block is read only when a notification was asked for; a null window sends
      // the notification through pump instead.
      d.notifyWindow = d.notifyWanted ? reinterpret_cast<HWND>(reinterpret_cast<MCI_PLAY_PARMS*>(parameters)->dwCallback)
                                      : nullptr;
      // Playing from the end, or an empty recording, finishes here at once with its notification.
      advance(device, d);
      return 0;
    case MCI_PAUSE:
      // A device that is neither playing nor recording stays as it is, and the command still
      // succeeds.
      if (d.mode == Mode::playing) d.mode = Mode::pausedPlaying;
      if (d.mode == Mode::recording) d.mode = Mode::pausedRecording;
      return 0;
    case MCI_RESUME:
      if (d.mode == Mode::pausedPlaying) d.mode = Mode::playing;
      if (d.mode == Mode::pausedRecording) d.mode = Mode::recording;
      return 0;
    case MCI_STOP:
      d.mode = Mode::stopped;
      // A stopped playback reports nothing, unless the advance above had already found its end.
      d.notifyWanted = false;
      return 0;
    case MCI_RECORD:
      d.mode = Mode::recording;
      return 0;
    case MCI_SEEK:
      return seek(d, flags, reinterpret_cast<MCI_SEEK_PARMS*>(parameters));
    case MCI_SAVE:
      return save(d, reinterpret_cast<MCI_SAVE_PARMSA*>(parameters));
    case MCI_STATUS:
      return status(d, reinterpret_cast<MCI_STATUS_PARMS*>(parameters));
    default:
      return MCIERR_UNRECOGNIZED_COMMAND;
  }
}
