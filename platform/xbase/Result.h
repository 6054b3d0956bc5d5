#pragma once

// Result codes of the engine. The positive codes are the ones callers act
// on; the negative ones say why an operation could not be done at all.
namespace xbase {

enum Result : int {
  rSuccess = 0,
  rAfter = 2,     // a seek stopped after the key: positioned on the next one
  rEof = 3,       // end of file
  rBof = 4,       // beginning of file
  rUnique = 20,   // a unique tag already holds the key; nothing was written
  rLocked = 50,   // record or file locked by another user

  eOpen = -10,    // the file could not be opened or created
  eRead = -20,    // reading failed
  eWrite = -30,   // writing failed
  eDamaged = -40, // the file is damaged or not one the engine reads
  eMemory = -50,
  eExpression = -60,  // a tag expression the evaluator does not understand
  eFieldName = -70,   // no field of that name
  eParameter = -80,   // a bad argument (field width, name, type)
  eExists = -90,      // the table already exists
};

}  // namespace xbase
