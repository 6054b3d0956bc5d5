#pragma once

// Framework string ids of the record form's messages and labels (Form.rc).
namespace FormText {
enum : int {
  saveChanges = 234,
  recordChanged = 235,
  requiredTitle = 236,
  requiredText = 237,
  existsTitle = 238,
  existsText = 239,
  invalidTitle = 240,
  invalidText = 241,
  relatedTitle = 242,
  relatedText = 243,
  deleteTitle = 246,
  deleteText = 247,
  notSavedText = 248,
  notDeletedText = 249,
  newRecord = 250,
  edited = 251,
  // The data layer's "Problem Detected" (Data.rc).
  problemDetected = 2108,
};
}  // namespace FormText
