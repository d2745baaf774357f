	title	"FC-40 fan controller"
; prog14.asm - fan controller for the tzk40 (14-bit core)
;
; Timer 0 interrupts every millisecond.  The interrupt runs a 32-step software PWM for the fan
; on port A and every 10 ms asks the main loop to scan the 4x4 keypad on port B.  The keys
; + and - step the speed, 0 to 9 choose it directly, T repeats the self test and * stops.
; The speed shows on a 7-segment digit on port C, with the dot lit while the fan runs.
;
	list	p=tzk40, f=inhx16, c=100, n=60
;
; ---- special function registers ------------------------------------------------
indf	equ	0x00
tmr0	equ	0x01
pcl	equ	0x02
status	equ	0x03
fsr	equ	0x04
porta	equ	0x05
portb	equ	0x06
portc	equ	0x07
pclath	equ	0x0a
intcon	equ	0x0b
;
; status bits
cy	equ	0		; carry
dc	equ	1		; digit carry
zf	equ	2		; zero
; intcon bits
t0if	equ	2
t0ie	equ	5
gie	equ	7
; port A
FANPIN	equ	0
;
; ---- variables -------------------------------------------------------------------
w_save	equ	0x20		; W and STATUS while the interrupt runs
s_save	equ	0x21
pwmcnt	equ	0x22		; PWM phase
duty	equ	0x23		; PWM duty, 0 to PWMSTEPS
divider	equ	0x24		; milliseconds to the next keypad scan
flags	equ	0x25
kstate	equ	0x26		; keypad state
key	equ	0x27		; key held down, or NOKEY
lastkey	equ	0x28		; key being debounced
speed	equ	0x29		; fan speed, 0 to MAXSPEED
rowbits	equ	0x2a		; keypad row drive pattern
count	equ	0x2b
temp	equ	0x2c
accl	equ	0x2d		; 16-bit accumulator of the self test
acch	equ	0x2e
argl	equ	0x2f
argh	equ	0x30
;
; flags bits
KEYTICK	equ	0		; time to scan the keypad
NEWKEY	equ	1		; a debounced key is waiting
;
; ---- constants, in decimal -------------------------------------------------------
	list	r=dec
TICKUS	equ	1000		; microseconds per interrupt at 4 MHz
PRESCALE equ	4
T0LOAD	equ	256 - TICKUS / PRESCALE + 2	; two cycles are lost at each reload
KEYMS	equ	10		; keypad scan period, ms
PWMSTEPS equ	32
MAXSPEED equ	9
NOKEY	equ	255
OPTVAL	equ	b'10000001'	; no pull-ups, internal clock, 1:4 to timer 0
LATMODE	equ	2
VERSION	equ	0x0310		; firmware 3.16
	list	r=hex
;
	org	0
	clrf	pclath
	goto	main
;
	org	4
; ---- interrupt: timer 0, every millisecond -------------------------------------------------
isr	movwf	w_save		; save W and STATUS
	swapf	status,w
	movwf	s_save
	bcf	intcon,t0if
	movlw	T0LOAD
	movwf	tmr0
	incf	pwmcnt,w	; next PWM phase
	andlw	PWMSTEPS - 1
	movwf	pwmcnt
	subwf	duty,w		; no borrow while the phase is below the duty
	skpnc
	bsf	porta,FANPIN
	skpc
	bcf	porta,FANPIN
	decfsz	divider,f
	goto	isrdone
	movlw	KEYMS
	movwf	divider
	bsf	flags,KEYTICK
isrdone	swapf	s_save,w	; restore STATUS, then W without touching the flags (SWAPF changes none)
	movwf	status
	swapf	w_save,f
	swapf	w_save,w
	retfie
;
; ---- start-up ----------------------------------------------------------------------
main	clrf	porta
	clrf	portc
	movlw	0		; ports A and C drive the fan and the display
	tris	porta
	tris	portc
	movlw	0xf0		; keypad rows out, columns in
	tris	portb
	movlw	OPTVAL
	option
	setlat	LATMODE
	clrf	flags
	clrf	pwmcnt
	clrf	speed
	clrf	duty
	clrf	kstate
	movlw	NOKEY
	movwf	key
	movwf	lastkey
	movlw	KEYMS
	movwf	divider
	lcall	selftest	; it sits beyond the first 1K words
	clrf	pclath
	call	show
	movlw	1 << t0ie | 1 << gie
	movwf	intcon
;
; ---- main loop ---------------------------------------------------------------------
loop	clrwdt
	btfss	flags,KEYTICK
	b	loop
	bcf	flags,KEYTICK
	call	keyscan
	call	kstep
	btfss	flags,NEWKEY
	goto	loop
	bcf	flags,NEWKEY
	call	dokey
	call	show
	goto	loop
	spac	3
; ---- keypad ------------------------------------------------------------------------
; keyscan: the key held down (row * 4 + column) into key, or NOKEY
keyscan	movlw	NOKEY
	movwf	key
	clrf	count		; row * 4
	movlw	b'11111110'	; first row low
	movwf	rowbits
ksrow	movf	rowbits,w
	movwf	portb
	zero	2		; let the lines settle
	swapf	portb,w		; columns to the low nibble
	xorlw	0x0f		; a pressed key reads as 1
	andlw	0x0f
	btfss	status,zf
	goto	kshit
	movlw	4
	addwf	count,f
	setc			; shift a 1 in behind the low row
	rlf	rowbits,f
	btfsc	rowbits,4	; four rows done?
	goto	ksrow
	return
kshit	movwf	temp
	btfsc	temp,0		; find the lowest column pressed
	goto	kscode
	incf	count,f
	rrf	temp,f
	goto	kshit + 1
kscode	movf	count,w
	movwf	key
	return
;
; kstep: debounce the key.  States: 0 idle, 1 pressed once, 2 held, 3 released once
kstep	movlw	kstab >> 8	; the 256-word block of the jump table
	movwf	pclath
	movf	kstate,w
	andlw	3
	addwf	pcl,f
kstab	goto	ks_idle
	goto	ks_press
	goto	ks_held
	goto	ks_rel
ks_idle	movf	key,w
	xorlw	NOKEY
	btfsc	status,zf
	return			; nothing pressed
	movf	key,w
	movwf	lastkey
	incf	kstate,f
	return
ks_press movf	key,w		; the same key 10 ms later?
	xorwf	lastkey,w
	skpz
	goto	ks_reset
	bsf	flags,NEWKEY	; yes: it counts
	incf	kstate,f
	return
ks_held	incf	key,w		; NOKEY + 1 wraps round to zero
	skpnz
	incf	kstate,f	; released
	return
ks_rel	incf	key,w
	bnz	ks_back		; pressed again: that was a bounce
ks_reset clrf	kstate
	return
ks_back	decf	kstate,f
	return
;
; ---- key actions -------------------------------------------------------------------
; keymap: the legend of key W
keymap	addwf	pcl,f
	retlw	'1'
	retlw	'2'
	retlw	'3'
	retlw	'+'
	retlw	'4'
	retlw	'5'
	retlw	'6'
	retlw	'-'
	retlw	'7'
	retlw	'8'
	retlw	'9'
	retlw	'T'
	retlw	'*'
	retlw	'0'
	retlw	'#'
	retlw	'D'
;
; dokey: act on the debounced key
	list	x=off
dokey	movf	lastkey,w
	call	keymap
	movwf	temp
	xorlw	'+'
	bz	faster
	movf	temp,w
	xorlw	'-'
	bz	slower
	movf	temp,w
	xorlw	'T'
	bz	retest
	movf	temp,w
	xorlw	'*'
	bz	halt
	movf	temp,w		; a digit chooses the speed directly
	addlw	0x100 - '0'
	movwf	count
	sublw	MAXSPEED	; carry clear when it is above MAXSPEED
	skpc
	return			; # and D do nothing
	movf	count,w
	movwf	speed
	goto	setduty
retest	lcall	selftest
	clrf	pclath
	return
	list	x=on
faster	movf	speed,w
	sublw	MAXSPEED - 1
	skpc
	return			; at full speed already
	incf	speed,f
	goto	setduty
slower	tstf	speed
	skpnz
	return			; stopped already
	decf	speed,f
setduty	movf	speed,w
	call	dutytab
	movwf	duty
	return
halt	clrf	duty		; fan off, display dark, sleep until reset
	clrf	portc
	sleep
	goto	halt
;
; dutytab: the PWM duty of speed W
dutytab	addwf	pcl,f
	retlw	0 * PWMSTEPS / MAXSPEED
	retlw	1 * PWMSTEPS / MAXSPEED
	retlw	2 * PWMSTEPS / MAXSPEED
	retlw	3 * PWMSTEPS / MAXSPEED
	retlw	4 * PWMSTEPS / MAXSPEED
	retlw	5 * PWMSTEPS / MAXSPEED
	retlw	6 * PWMSTEPS / MAXSPEED
	retlw	7 * PWMSTEPS / MAXSPEED
	retlw	8 * PWMSTEPS / MAXSPEED
	retlw	9 * PWMSTEPS / MAXSPEED
;
; show: the speed on the display
show	movf	speed,w
	call	segtab
	tstf	duty
	skpz
	iorlw	0x80		; the dot shows while the fan runs
	movwf	portc
	return
;
; segtab: segments gfedcba of digit W
segtab	addwf	pcl,f
	retlw	b'00111111'	; 0
	retlw	b'00000110'	; 1
	retlw	b'01011011'	; 2
	retlw	b'01001111'	; 3
	retlw	b'01100110'	; 4
	retlw	b'01101101'	; 5
	retlw	b'01111101'	; 6
	retlw	b'00000111'	; 7
	retlw	b'01111111'	; 8
	retlw	b'01101111'	; 9
;
	subtitl	"Identification (not executed)"
	page
	org	600
ident	data	"FC-40 fan ", 'v', '0' + (VERSION >> 8)
	data	'.', '0' + (VERSION & 0xff) / d'10', '0' + (VERSION & 0xff) % d'10'
	data	__PROCESSOR__, T0LOAD, KEYMS * PWMSTEPS, -2
;
	subtitl	"Self test and arithmetic (upper memory)"
	page
	org	700
; selftest: light every segment, then check the flags and the arithmetic; the display
; shows 8 when all is well and E when something failed, until the first key.
selftest movlw	0xff
	movwf	portc
	clrf	count		; about 770 cycles with every segment lit
	decfsz	count,f
	goto	$-1
	setz			; the flag bits follow their writes
	bnz	stfail
	clrz
	bz	stfail
	setdc
	bndc	stfail
	clrdc
	bdc	stfail
	setc
	bnc	stfail
	clrc
	bc	stfail
	movlw	0x5a		; the byte operations
	movwf	temp
	comf	temp,f		; A5
	swapf	temp,f		; 5A
	movlw	0xf0
	andwf	temp,f		; 50
	movlw	0x0c
	iorwf	temp,f		; 5C
	movlw	0x5c
	xorwf	temp,w
	bnz	stfail
	movlw	0x12		; 1234 + 0FDC = 2210
	movwf	acch
	movlw	0x34
	movwf	accl
	movlw	0x0f
	movwf	argh
	movlw	0xdc
	movwf	argl
	call	add16
	movlw	0x22
	xorwf	acch,w
	bnz	stfail
	call	neg16		; -2210 = DDF0
	movlw	0xf0
	xorwf	accl,w
	bnz	stfail
	call	sub16		; DDF0 - 0FDC = CE14
	movlw	0x14
	subwf	accl,w
	bnz	stfail
	movlw	0x0f		; the digit carry comes out of 0F + 1
	addlw	1
	bndc	stfail
	movlw	b'01111111'	; 8
	movwf	portc
	return
stfail	movlw	b'01111001'	; E
	movwf	portc
	return
;
; add16: acc += arg
add16	movf	argl,w
	addwf	accl,f
	addcf	acch,f		; the carry out of the low byte
	movf	argh,w
	addwf	acch,f
	return
; sub16: acc -= arg
sub16	movf	argl,w
	subwf	accl,f
	skpc			; a borrow out of the low byte?
	decf	acch,f
	movf	argh,w
	subwf	acch,f
	return
;
; room for a patch, blown in by the programmer
patch	res	6
; neg16: acc = -acc
neg16	comf	acch,f
	negf	accl,f		; complement and increment the low byte
	skpnz			; it wrapped round to zero: carry into the high byte
	incf	acch,f
	return
; tally: count the carry and the digit carry of the last addition
tally	addcf	count,f
	adddcf	temp,f
	return
; untally: take them back
untally	subcf	count,f
	subdcf	temp,w
	skpndc
	movwf	temp
	skpdc
	nop
	return
	end
