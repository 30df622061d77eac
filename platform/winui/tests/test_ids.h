/*
 * Resource numbers for test dialog templates (IDD_) and their controls (IDC_).
 */
#pragma once
#define IDD_PLAIN 100
#define IDD_EXTENDED 101
#define IDD_NOFONT 102
#define IDC_NUMBER 1001
#define IDC_TEXT 1002
#define IDC_CHECK 1003
#define IDC_DRAWN 1004
#define IDC_LABEL 1005
#define IDC_COMBO 1006
#define IDD_FORM 103
#define IDC_FORM_EDIT 1010
