#pragma once

// The health-card reader of the workstation, owned by the main frame. Until
// a reader can be set up it holds no stream and reads no card.
class CardReader {};
