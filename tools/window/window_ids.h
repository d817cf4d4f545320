// Resource, control and command ids of the Tallix window. Plain #defines
// only: the resource compiler reads this file too.
#pragma once

#define IDI_TALLIX 1
#define IDR_MAIN_MENU 2
#define IDR_MAIN_ACCELERATORS 3
#define IDD_LIBRARY_READING 4

#define IDC_TABS 100
#define IDC_NOTICE 101
#define IDC_FILTER_LABEL 102
#define IDC_FILTER 103
#define IDC_MATCHES 104
#define IDC_VALUES 105
#define IDC_LIVE_HEADING 106
#define IDC_LIVE 107
#define IDC_STATUS 108
#define IDC_PERIOD_LABEL 109
#define IDC_PERIOD 110

// The progress dialog of the library's reading.
#define IDC_READING_TEXT 120
#define IDC_READING_BAR 121

#define IDM_EXPORT 40001
#define IDM_REPORT 40002
#define IDM_IMPORT_LIBRARY 40003
#define IDM_OPEN_FOLDER 40004
#define IDM_EXIT 40005
#define IDM_FIND 40010
#define IDM_REFRESH 40011
#define IDM_NEXT_TAB 40012
#define IDM_PREVIOUS_TAB 40013
#define IDM_KEEP_HISTORY 40014
#define IDM_WEB_SITE 40020
#define IDM_ABOUT 40021
#define IDM_GUIDE 40022

// View > Sort By.
#define IDM_SORT_RANK 40040
#define IDM_SORT_VALUE 40041
#define IDM_SORT_PLAYS 40042
#define IDM_SORT_REVERSE 40043

// The confirmation of the start from the player's counts.
#define IDD_IMPORT_CONFIRMATION 200
#define IDC_IMPORT_ITEMS 201
#define IDC_IMPORT_CATEGORIES 202
#define IDC_IMPORT_QUESTION 203

// The list of values' context menu.
#define IDR_VALUES_MENU 300
#define IDM_COPY 40030
#define IDM_SELECT_ALL 40031

// The changes of the counts by hand: the menus' items and their dialogs.
#define IDM_ADD_FROM_FILE 40006
#define IDM_RESTORE_BACKUP 40007
#define IDM_RENAME 40032
#define IDM_REMOVE 40033
#define IDM_UNDO 40034

#define IDD_RENAME_VALUE 400
#define IDC_RENAME_PROMPT 401
#define IDC_RENAME_TEXT 402
#define IDC_RENAME_NOTICE 403

#define IDD_MERGE_SUMMARY 410
#define IDC_MERGE_SOURCE 411
#define IDC_MERGE_TABLE 412
#define IDC_MERGE_QUESTION 413

#define IDD_RESTORE_BACKUP 420
#define IDC_BACKUP_FOLDER 421
#define IDC_BACKUP_LIST 422
