/*
 * Gives the pick lists' texts their numbers. PickListBuilders.cpp puts the ids into its table of
 * descriptions and turns them into text with String(id, 1), so an id and its entry in the resource
 * script have to change together.
 */
#pragma once

// String ids of the pick lists' titles and column labels and of the
// context reports' texts (app/reference/LookUp.rc).
namespace lookuptext {

// A choice made with no row: the pick lists' refusal and the batch lists'
// title.
constexpr int kNoSelection = 721;

// The ids from here to the last one run without a gap, so a text put in between would mean
// renumbering those after it.
constexpr int kTitleAddresses = 7600;
constexpr int kTitleCpp = 7601;
constexpr int kTitleDefaults = 7602;
constexpr int kTitleDiagCodes = 7603;
constexpr int kTitleBillingDoctors = 7604;
constexpr int kTitleEncounters = 7605;
constexpr int kTitleExplanatoryCodes = 7606;
constexpr int kTitleFeeCodes = 7607;
constexpr int kTitleHospitals = 7608;
constexpr int kTitleInsurers = 7609;
constexpr int kTitleLaboratories = 7610;
// Serves as the tail of a longer title: labCodeMode puts the laboratory's name directly in front
// and adds no separator.
constexpr int kTitleLabCodes = 7611;
constexpr int kTitleLabReports = 7612;
constexpr int kTitleLabRequisitions = 7613;
constexpr int kTitleObecCodes = 7614;
// Shared by the five patient lists, which differ only in their columns.
constexpr int kTitlePatients = 7615;
constexpr int kTitlePatientClaims = 7616;
constexpr int kTitleProvinces = 7617;
constexpr int kTitleReappts = 7618;
constexpr int kTitleReferringDoctors = 7619;
constexpr int kTitleRecipients = 7620;
constexpr int kTitleReports = 7621;
constexpr int kTitlePrescriptions = 7622;
constexpr int kTitleDrugs = 7623;
constexpr int kTitleFrequencies = 7624;
constexpr int kTitleScheduleGroup = 7625;
constexpr int kTitleSpecialities = 7626;
constexpr int kTitleSuperCodes = 7627;
constexpr int kTitleEncounterRecords = 7628;
constexpr int kTitlePatientCodes = 7629;
constexpr int kTitleReporting = 7630;
constexpr int kNoReportOnNewRecord = 7631;
constexpr int kContextReports = 7632;
// Column labels begin here. Lists share them, so a new wording for kDescription or kCode shows in
// many lists at once. A column without a label uses 0 instead of an id.
constexpr int kCity = 7633;
constexpr int kProvince = 7634;
constexpr int kPostal = 7635;
constexpr int kCode = 7636;
constexpr int kDescription = 7637;
constexpr int kSurname = 7638;
constexpr int kFirst = 7639;
constexpr int kAlias = 7640;
constexpr int kGroup = 7641;
constexpr int kSpeciality = 7642;
constexpr int kExplanatory = 7643;
constexpr int kHospitalNumber = 7644;
constexpr int kName = 7645;
constexpr int kLab = 7646;
constexpr int kFee = 7647;
constexpr int kReportNumber = 7648;
constexpr int kDate = 7649;
constexpr int kRequisitionNumber = 7650;
constexpr int kNumber = 7651;
constexpr int kBirth = 7652;
constexpr int kPhone = 7653;
constexpr int kChart = 7654;
constexpr int kHealthNumber = 7655;
constexpr int kClaimNumber = 7656;
constexpr int kMohNumber = 7657;
constexpr int kDoctorNumber = 7658;
constexpr int kDocuNumber = 7659;
constexpr int kPrescriptionNumber = 7660;
constexpr int kDin = 7661;
constexpr int kGenericName = 7662;
constexpr int kTradeName = 7663;
constexpr int kStrength = 7664;
constexpr int kForm = 7665;
constexpr int kManufacturer = 7666;
constexpr int kEncounterRecordNumber = 7667;

}  // namespace lookuptext
