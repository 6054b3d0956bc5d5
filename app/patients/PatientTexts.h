#pragma once

// String ids of the patients' texts in app/patients/Patients.rc.
namespace texts {

constexpr int kPatientCodeTitle = 6100;
constexpr int kPatientInfoTitle = 6101;

constexpr int kIncompleteTitle = 6110;
constexpr int kIncompleteText = 6111;
constexpr int kBirthdateTitle = 6112;
constexpr int kBirthdateText = 6113;
constexpr int kSaveDefaultTitle = 6114;
constexpr int kSaveDefaultText = 6115;
constexpr int kNoDefaultTitle = 6116;
constexpr int kNoDefaultChartText = 6117;
constexpr int kNoDefaultInfoText = 6118;

constexpr int kHasClaims = 6120;
constexpr int kHasStatementItems = 6121;
constexpr int kHasLabRequisitions = 6122;
constexpr int kHasLabReports = 6123;
constexpr int kHasEncounters = 6124;
constexpr int kHasAppointments = 6125;

// Header captions, in the order they are painted.
constexpr int kHeaderSurname = 6130;
constexpr int kHeaderFirst = 6131;
constexpr int kHeaderBirth = 6132;
constexpr int kHeaderAge = 6133;
constexpr int kHeaderHealthNumber = 6134;
constexpr int kHeaderProvince = 6135;
constexpr int kHeaderEligibility = 6136;
constexpr int kHeaderSex = 6137;
constexpr int kHeaderExpiry = 6138;
constexpr int kHeaderChart = 6139;
constexpr int kHeaderPhone = 6140;

// DEFAULT location keys of the patient information form, and the second
// key part of the row a new record starts with.
constexpr int kDefaultNote1 = 6145;
constexpr int kDefaultNote2 = 6146;
constexpr int kDefaultCity = 6147;
constexpr int kDefaultProvince = 6148;
constexpr int kDefaultPostal = 6149;
constexpr int kDefaultRow = 6150;

// Labels of the patient information form, in the order they are painted.
constexpr int kInfoAddress1 = 6160;
constexpr int kInfoCity = 6161;
constexpr int kInfoAddress2 = 6162;
constexpr int kInfoProvince = 6163;
constexpr int kInfoPostal = 6164;
constexpr int kInfoReferDoctor = 6165;
constexpr int kInfoFirst = 6166;
constexpr int kInfoPrimaryDoctor = 6167;
constexpr int kInfoCode1 = 6168;
constexpr int kInfoCode2 = 6169;
constexpr int kInfoCode3 = 6170;
constexpr int kInfoSurname = 6171;
constexpr int kInfoPayer = 6172;

// The patient lists: captions of the five states and their status letters.
constexpr int kPatientListTitle = 6200;
constexpr int kInvalidHealthListTitle = 6201;
constexpr int kEligibilityListTitle = 6202;
constexpr int kVersionListTitle = 6203;
constexpr int kIncompleteListTitle = 6204;
constexpr int kStatusInvalid = 6205;
constexpr int kStatusPending = 6206;
constexpr int kStatusOutdated = 6207;
constexpr int kStatusIncomplete = 6208;
constexpr int kServiceListTitle = 6210;
constexpr int kPatientInsurerTitle = 6220;

}  // namespace texts
