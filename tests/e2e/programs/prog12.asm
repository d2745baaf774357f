        TITLE   "SLC-30 serial link controller"
; prog12.asm - serial link controller for the tzk30 (12-bit core)
;
; A host talks to the controller over a bit-banged 9600 baud line on port A.
; A command is one letter and two hex digits: R3F sets the relays on port B to 3F, T01 toggles relay 0, Q00 reports
; the relays, S00 switches everything off and sleeps.
; A small state machine collects the characters; the handlers sit in page 1.
;
        LIST    N=58, X=ON
;
; ---- special function registers -------------------------------------
INDF    EQU     0
RTCC    EQU     1
PCL     EQU     2
STATUS  EQU     3
FSR     EQU     4
PORTA   EQU     5
PORTB   EQU     6
PORTC   EQU     7
;
; status register bits
CARRY   EQU     0
DCARRY  EQU     1
ZFLAG   EQU     2
PA0     EQU     5               ; page select, address bit 9
PA1     EQU     6               ; page select, address bit 10
;
; ---- port A pins ----------------------------------------------------
TXPIN   EQU     0               ; serial out, idles high
RXPIN   EQU     1               ; serial in
JUMPER  EQU     2               ; fitted (low): echo what is received
LEDPIN  EQU     3               ; activity LED, lit when low
TXMASK  EQU     1 << TXPIN
RXMASK  EQU     1 << RXPIN
TRISAV  EQU     RXMASK | (1 << JUMPER)
;
; ---- file registers, handed out upwards from 08 ---------------------
NEXTF   SET     08
TXBYTE  EQU     NEXTF           ; byte being sent
NEXTF   SET     NEXTF + 1
RXBYTE  EQU     NEXTF           ; byte being received
NEXTF   SET     NEXTF + 1
BITCNT  EQU     NEXTF           ; bits left in the byte
NEXTF   SET     NEXTF + 1
DLYCNT  EQU     NEXTF           ; delay loop counter
NEXTF   SET     NEXTF + 1
STATE   EQU     NEXTF           ; command state machine
NEXTF   SET     NEXTF + 1
CMD     EQU     NEXTF           ; command letter
NEXTF   SET     NEXTF + 1
ARG     EQU     NEXTF           ; command argument
NEXTF   SET     NEXTF + 1
TEMP    EQU     NEXTF
NEXTF   SET     NEXTF + 1
FLAGS   EQU     NEXTF
NEXTF   SET     NEXTF + 1
PTR     EQU     NEXTF           ; index into the sign-on text
NEXTF   SET     NEXTF + 1
NUSED   EQU     NEXTF - 08      ; registers in use
;
; FLAGS bits
CMDRDY  EQU     0               ; a complete command is waiting
BADHEX  EQU     1               ; the last character was no hex digit
ECHO    EQU     2               ; echo received characters
;
; command history in bank 1 (30..3F), reached through FSR
HISTORY EQU     30
HISTLEN EQU     20Q             ; 16 entries
;
; ---- timing, worked out in decimal ----------------------------------
        LIST    R=DEC
CLOCK   EQU     4000            ; oscillator, kHz
BAUD    EQU     96              ; line speed / 100
BITCYC  EQU     CLOCK * 10 / 4 / BAUD   ; instruction cycles per bit
BITDLY  EQU     (BITCYC - 8) / 3        ; passes of the 3-cycle delay loop
HALFDLY EQU     BITDLY / 2
STOPBITS EQU    2
OPTVAL  EQU     B'00001111'     ; prescaler to the watchdog, 1:128
VERSION EQU     0102H           ; firmware 1.02
        LIST    R=HEX
;
CR      EQU     0D
LF      EQU     0A
NSTATES EQU     4
ST_HIGH EQU     1
LASTWORD EQU    7FF             ; the reset vector
;
        ORG     0
        GOTO    START           ; the reset vector at 7FF wraps round to here
;
; ---- subroutines: CALL reaches the lower half of a page only ------------
;
; DELAYW: W passes of a 3-cycle loop
DELAYW  MOVWF   DLYCNT
DLOOP   DECFSZ  DLYCNT,F
        GOTO    DLOOP
        RETLW   0
;
; PUTCH: send W as 8N2, least significant bit first
PUTCH   MOVWF   TXBYTE
        MOVLW   8
        MOVWF   BITCNT
        BCF     PORTA,TXPIN     ; start bit
        MOVLW   BITDLY
        CALL    DELAYW
TXBIT   RRF     TXBYTE,F        ; next bit into the carry
        SKPC
        BCF     PORTA,TXPIN
        SKPNC
        BSF     PORTA,TXPIN
        MOVLW   BITDLY
        CALL    DELAYW
        DECFSZ  BITCNT,F
        GOTO    TXBIT
        BSF     PORTA,TXPIN     ; stop bits
        MOVLW   BITDLY * STOPBITS
        CALL    DELAYW
        RETLW   0
;
; GETCH: wait for a character and leave it in RXBYTE
GETCH   BTFSC   PORTA,RXPIN     ; wait for the start bit
        GOTO    $-1
        MOVLW   HALFDLY
        CALL    DELAYW
        BTFSC   PORTA,RXPIN     ; still low half a bit later?
        GOTO    GETCH           ; no: only a glitch
        MOVLW   8
        MOVWF   BITCNT
RXBIT   MOVLW   BITDLY
        CALL    DELAYW
        CLRC
        BTFSC   PORTA,RXPIN
        SETC
        RRF     RXBYTE,F
        DECFSZ  BITCNT,F
        GOTO    RXBIT
        MOVLW   BITDLY          ; let the stop bit pass
        CALL    DELAYW
        RETLW   0
;
; HEXCHR: the character of the hex digit in the low nibble of W
HEXCHR  ANDLW   0F
        ADDWF   PCL,F
        RETLW   '0'
        RETLW   '1'
        RETLW   '2'
        RETLW   '3'
        RETLW   '4'
        RETLW   '5'
        RETLW   '6'
        RETLW   '7'
        RETLW   '8'
        RETLW   '9'
        RETLW   'A'
        RETLW   "B"
        RETLW   "C"
        RETLW   "D"
        RETLW   A'E'
        RETLW   'F'
;
; HEXVAL: the value of the hex digit in W, into TEMP; FLAGS,BADHEX if none
HEXVAL  MOVWF   TEMP
        BCF     FLAGS,BADHEX
        MOVLW   '0'
        SUBWF   TEMP,F          ; TEMP = character - '0'
        BNC     HEXBAD          ; below '0'
        MOVLW   .10
        SUBWF   TEMP,W
        BNC     HEXOK           ; '0'..'9'
        MOVLW   'A' - '0'
        SUBWF   TEMP,F
        BNC     HEXBAD          ; between '9' and 'A'
        MOVLW   6
        SUBWF   TEMP,W
        BC      HEXBAD          ; beyond 'F'
        MOVLW   D'10'
        ADDWF   TEMP,F
HEXOK   RETLW   0
HEXBAD  BSF     FLAGS,BADHEX
        RETLW   0
;
; STEP: feed the character in RXBYTE to the command state machine
STEP    MOVFW   STATE
        ANDLW   NSTATES - 1
        ADDWF   PCL,F
        GOTO    S_IDLE          ; 0: waiting for a command letter
        GOTO    S_HIGH          ; 1: waiting for the high digit
        GOTO    S_LOW           ; 2: waiting for the low digit
        GOTO    S_RESET         ; 3: not used
;
; SIGNON: character W of the sign-on text, 0 after its end
SIGNON  ADDWF   PCL,F
        RETLW   'S'
        RETLW   'L'
        RETLW   'C'
        RETLW   '-'
        RETLW   '3'
        RETLW   '0'
        RETLW   CR
        RETLW   LF
        RETLW   0
;
; ---- the states (reached by GOTO, anywhere in page 0) ----------------
S_IDLE  MOVFW   RXBYTE
        MOVWF   CMD
        MOVLW   ST_HIGH
        MOVWF   STATE
        RETLW   0
S_HIGH  MOVFW   RXBYTE
        CALL    HEXVAL
        BTFSC   FLAGS,BADHEX
        GOTO    S_RESET
        SWAPF   TEMP,W          ; high digit to the high nibble
        MOVWF   ARG
        INCF    STATE,F
        RETLW   0
S_LOW   MOVFW   RXBYTE
        CALL    HEXVAL
        BTFSC   FLAGS,BADHEX
        GOTO    S_RESET
        MOVFW   TEMP
        IORWF   ARG,F
        BSF     FLAGS,CMDRDY
S_RESET CLRF    STATE
        RETLW   0
        SPAC    2
; ---- start-up ---------------------------------------------------------
START   MOVLW   TRISAV          ; RX and the jumper are inputs
        TRIS    PORTA
        CLRW                    ; port B drives the relays
        TRIS    PORTB
        MOVLW   H'F0'           ; port C: the address switches on the high nibble
        TRIS    PORTC
        MOVLW   OPTVAL
        OPTION
        MOVLW   TXMASK | (1 << LEDPIN)  ; line idle, LED dark
        MOVWF   PORTA
        CLRF    PORTB
        CLRF    STATE
        CLRF    FLAGS
        BTFSS   PORTA,JUMPER
        BSF     FLAGS,ECHO
        MOVLW   HISTORY         ; clear the command history
        MOVWF   FSR
CLRHIST CLRF    INDF
        INCF    FSR,F
        MOVLW   HISTORY + HISTLEN
        XORWF   FSR,W
        BNZ     CLRHIST
        CLRF    PTR
SAYHI   MOVFW   PTR             ; send the sign-on text
        CALL    SIGNON
        MOVWF   TEMP
        TSTF    TEMP
        BZ      MAIN
        CALL    PUTCH
        INCF    PTR,F
        B       SAYHI
;
; ---- main loop --------------------------------------------------------
MAIN    CLRWDT
        CALL    GETCH
        BCF     PORTA,LEDPIN    ; LED on while busy
        BTFSS   FLAGS,ECHO
        GOTO    NOECHO
        MOVFW   RXBYTE
        CALL    PUTCH
NOECHO  CALL    STEP
        BSF     PORTA,LEDPIN
        BTFSS   FLAGS,CMDRDY
        GOTO    MAIN
        BCF     FLAGS,CMDRDY
        MOVFW   ARG             ; keep the argument in the history
        MOVWF   HISTORY + HISTLEN - 1
        LCALL   DOCMD           ; the handlers live in page 1
        MOVLW   ~(1 << PA0 | 1 << PA1) & 0FF
        ANDWF   STATUS,F        ; back to page 0
        GOTO    MAIN
;
        SUBTITL "Command handlers (page 1)"
        PAGE
        ORG     200
;
; DOCMD: carry out the command in CMD with its argument in ARG
        LIST    X=OFF           ; the skip-and-branch pairs need no second line here
DOCMD   MOVFW   CMD
        XORLW   'R'             ; R: set the relays
        BZ      C_RELAY
        MOVFW   CMD
        XORLW   'T'             ; T: toggle relays
        BZ      C_TOGGLE
        MOVFW   CMD
        XORLW   'Q'             ; Q: report the relays
        BZ      C_QUERY
        MOVFW   CMD
        XORLW   'S'             ; S: switch off and sleep
        BZ      C_SLEEP
        MOVLW   '?'             ; anything else
        GOTO    REPLY
        LIST    X=ON
C_RELAY MOVFW   ARG
        MOVWF   PORTB
        CALL    SETTLE
        GOTO    OK
C_TOGGLE MOVFW  ARG
        XORWF   PORTB,F
        CALL    SETTLE
        GOTO    OK
C_QUERY SWAPF   PORTB,W         ; high digit first
        CALL    SENDHEX
        MOVFW   PORTB
        CALL    SENDHEX
OK      MOVLW   '!'
REPLY   LCALL   PUTCH           ; W holds the reply character
        MOVLW   CR
        LCALL   PUTCH
        RETLW   0
C_SLEEP MOVLW   'Z'
        LCALL   PUTCH
        CLRF    PORTB           ; every relay off before sleeping
        SLEEP
;
; SENDHEX: send the low nibble of W as a hex digit
SENDHEX LCALL   HEXCHR
        LCALL   PUTCH
        BSF     STATUS,PA0      ; page 1 again for the caller's next CALL
        RETLW   0
;
; SETTLE: give the relay contacts a few cycles
SETTLE  ZERO    3
        RETLW   0
;
; room for a field patch, blown in by the programmer
PATCH   RES     4
NEGARG  NEGF    ARG,F           ; spare: two's complement of the argument
        RETLW   0
;
        SUBTITL "Identification block (page 2, not executed)"
        PAGE
        ORG     400
IDBLOCK DATA    "SLC-30", 0
        DATA    VERSION, __PROCESSOR__, BITCYC, NUSED
        DATA    HISTORY + HISTLEN - 1, -1
;
; the reset vector is the last word; the counter then wraps round to 000
        ORG     LASTWORD
        CLRF    STATUS          ; page 0 for the GOTO at 000
        END
