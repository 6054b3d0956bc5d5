/*
 * Shares one counted body among handles: copying raises the count, and releaseBody deletes the
 * body when the count reaches zero.
 */
#include "framework/core/OcfRep.h"

OcfRep::OcfRep(const OcfRep& other) : Object(other) { copy(other); }

OcfRep& OcfRep::operator=(const OcfRep& other) {
  assign(other);
  return *this;
}

OcfRep::~OcfRep() { releaseBody(); }

void OcfRep::deleteObjects() {}

void OcfRep::free() { releaseBody(); }

void OcfRep::releaseBody() {
  if (!pRep) return;
  Rep* body = pRep;
  pRep = nullptr;
  if (--body->refCount <= 0) delete body;
}

void OcfRep::replicate() {
  if (!pRep || pRep->refCount <= 1) return;
  // The other handles keep the old body; a derived makeRep must supply the new one, as the version
  // here leaves the handle empty.
  --pRep->refCount;
  pRep = nullptr;
  makeRep();
}

void OcfRep::copyAutoDelete(const OcfRep&) {}

void OcfRep::makeRep() {}

void OcfRep::copy(const OcfRep& other) {
  copyAutoDelete(other);
  pRep = other.pRep;
  if (pRep) ++pRep->refCount;
}

void OcfRep::assign(const OcfRep& other) {
  if (&other == this) return;
  free();
  copy(other);
}
