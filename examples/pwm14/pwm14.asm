        TITLE   "pwm14: software PWM for the 14-bit core"
        LIST    P=tzk40, C=132  ; the model; listing lines of 132 columns
; pwm14.asm - software pulse-width modulation on one pin of a 14-bit tzk40: each
; period has 256 steps, and the pin is high for the first LEVEL of them.
        INCLUDE "tzk14.inc"     ; register names (from the include folder)
        INCLUDE "pwm.inc"       ; pin and duty cycle (beside this file)

PHASE   EQU     20              ; the step within the period, 0 to 255
LEVEL   EQU     21              ; the duty cycle in force

; MOVLF reg, value: loads a file register with a constant; W is changed
MOVLF   MACRO   REG, VALUE
        MOVLW   VALUE
        MOVWF   REG
        ENDM

        ORG     0               ; the reset vector
START   MOVLW   0FF ^ (1 << PWM_BIT)    ; the PWM pin an output, the others inputs
        TRIS    PWM_PORT
        MOVLF   LEVEL, DUTY
        CLRF    PHASE
LOOP    MOVF    LEVEL, W
        SUBWF   PHASE, W        ; PHASE - LEVEL: carry clear when PHASE < LEVEL
        BTFSS   STATUS, C
        BSF     PWM_PORT, PWM_BIT       ; PHASE < LEVEL: the pin high
        BTFSC   STATUS, C
        BCF     PWM_PORT, PWM_BIT       ; otherwise low
        INCFSZ  PHASE, F
        GOTO    LOOP
        IF      RAMP
        INCF    LEVEL, F        ; the end of a period: one step more
        ENDIF
        GOTO    LOOP
        END
